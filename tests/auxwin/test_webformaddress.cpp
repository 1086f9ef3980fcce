// The web-form addresses: encoded for the mail and password pages, raw for the request form.
#include "auxwin/webformaddress.h"

#include <QtTest>

using namespace dorava;

class TestWebFormAddress : public QObject {
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
};

void TestWebFormAddress::addresses_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expected");
    const QString root = QStringLiteral("http://b2b.dorava.com.tr/");
    QTest::newRow("mail, plain user")
        << 0 << "ALI" << root + "normalmailgonder.aspx?carino=4711&kullanici=ALI&id=WD-123";
    QTest::newRow("mail, Turkish user with blank")
        << 0 << "Ayşe Öztürk"
        << root +
               "normalmailgonder.aspx?carino=4711&kullanici=Ay%C5%9Fe%20%C3%96zt%C3%BCrk&id=WD-123";
    QTest::newRow("password, Turkish user")
        << 1 << "IŞIK" << root + "formmailgonder.aspx?carino=4711&kullanici=I%C5%9EIK&id=WD-123";
    QTest::newRow("request form is not encoded")
        << 2 << "ignored" << root + "formmailgonder.aspx?carino=0&kullanici= &id=WD-123";
}

void TestWebFormAddress::addresses()
{
    QFETCH(int, which);
    QFETCH(QString, user);
    QFETCH(QString, expected);
    TSonucBilgisi s = TSonucBilgisi::Create();
    s.CARINO = 4711;
    s.ADI = user;
    s.BILGISAYARID = QStringLiteral("WD-123");
    const QString root = QStringLiteral("http://b2b.dorava.com.tr/");
    const QString got = which == 0   ? mailGonderAdresi(root, s)
                        : which == 1 ? sifreDegistirmeAdresi(root, s)
                                     : istekFormuAdresi(root, s.BILGISAYARID);
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestWebFormAddress)
#include "test_webformaddress.moc"
