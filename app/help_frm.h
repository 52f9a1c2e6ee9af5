#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
struct Services;

// The help page: a long scrolling page of titles and screenshots that
// explains every tool, with the contact block at its end.
class Thelp_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Thelp_frm(Services &services);

    QScrollArea *page() const { return m_scroll; }
    QPushButton *Q_btn() const { return m_contactButton; }
    QLabel *Label14() const { return m_webLink; }

    void Label14Click();
    void Q_btnClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void buildPage();
    void buildContactBlock(QWidget *page);
    void open(const QString &link);

    Services &m_services;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_contactButton = nullptr;
    QLabel *m_webLink = nullptr;
    bool m_built = false;
};
