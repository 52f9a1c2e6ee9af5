#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
struct Services;

// The help page: a long scrolling page of titles and screenshots that
// explains every tool, with the contact block at its end.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(Services &services);

    // Shows the help in front with the keyboard: a managed window stands in
    // front of a focused full-screen slideshow only while it is active. The
    // slideshow gets the keyboard back when the help closes.
    void showInFront();

    QScrollArea *page() const { return m_scroll; }
    QPushButton *contactButton() const { return m_contactButton; }
    QLabel *webLink() const { return m_webLink; }

    void openWebLink();
    void openContact();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onShown();
    void buildPage();
    void buildContactBlock(QWidget *page);
    void open(const QString &link);

    Services &m_services;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_contactButton = nullptr;
    QLabel *m_webLink = nullptr;
    bool m_built = false;
};
