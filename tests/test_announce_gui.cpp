#include <QtTest>
class TestAnnounceGui : public QObject { Q_OBJECT };
QTEST_MAIN(TestAnnounceGui)
#include "test_announce_gui.moc"
