// The stock page's search against an HTTP stub that records what the client sends: the text
// as typed, the buttons while a search runs, an answer that is no stock list.

#include "catalogue/stoksayfasi.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "server/tablewriter.h"
#include "session/settings.h"
#include "tests/remote/stubserver.h"
#include "tests/support/findchild.h"
#include "tests/support/modalanswer.h"
#include "tests/support/testmain.h"
#include "ui/aramacubugu.h"
#include "ui/aramakutusu.h"
#include "ui/baglantiac.h"
#include "ui/sessioncontext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QToolButton>

#include <atomic>

using namespace dorava;
using namespace dorava::test;

namespace {

QByteArray cevap(const server::DbxTable &t)
{
    return QJsonDocument(QJsonObject{{"result", QJsonArray{t.toJson()}}})
        .toJson(QJsonDocument::Compact);
}

// Two items, as little of a stock list as the page needs.
QByteArray stokListesi()
{
    using namespace dorava::server;
    DbxTable t({integer("STOK_STOKNO"), txt("ADI", 80), num("IND1")});
    t.addRow({7, QStringLiteral("YAĞ FİLTRESİ"), 25.0});
    t.addRow({8, QStringLiteral("HAVA FİLTRESİ"), 25.0});
    return cevap(t);
}

ProgramSettings stubAyarlari(quint16 port)
{
    ProgramSettings s;
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = port;
    return s;
}

// The page as the main window holds it: in a tab, with the search bar's box and buttons.
struct Sayfa {
    explicit Sayfa(quint16 port) : oturum(stubAyarlari(port))
    {
        cubuk = new AramaCubugu(&pencere);
        araedit = cubuk->kutu();
        ara = cubuk->araDugmesi();
        temizle = cubuk->temizleDugmesi();
        sekmeler = new QTabWidget(&pencere);
        sayfa = new StokSayfasi(oturum);
        sekmeler->addTab(sayfa, QStringLiteral("Stok Listesi"));
        sekmeler->addTab(new QWidget, QStringLiteral("Sepet"));
        aramaCubugunaBagla(*cubuk, *sayfa);
        QObject::connect(sayfa, &StokSayfasi::sekmeIstendi, sekmeler,
                         [this] { sekmeler->setCurrentWidget(sayfa); });
        cubuk->setGeometry(0, 0, 600, 36);
        pencere.resize(1300, 700);
        sekmeler->setGeometry(0, 40, 1300, 660);
        pencere.show();
    }
    void yaz(const QString &text)
    {
        araedit->setFocus();
        araedit->clear();
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::KeyAction::Click, araedit, Qt::Key_unknown, c,
                                Qt::NoModifier);
    }
    SessionContext oturum;
    QWidget pencere;
    AramaCubugu *cubuk;
    AramaKutusu *araedit;
    QToolButton *ara;
    QToolButton *temizle;
    QTabWidget *sekmeler;
    StokSayfasi *sayfa;
};

QString aramaMetni(const StubRequest &r)
{
    return QJsonDocument::fromJson(r.body)
        .object()
        .value(QStringLiteral("_parameters"))
        .toArray()
        .at(0)
        .toString();
}

StubReply elSikisma()
{
    return {200, R"({"result":["stub"]})"};
}

} // namespace

class TestStokSayfasi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dorava::test::setBaglantiAcInterval(std::chrono::milliseconds(5)); }

    // The text goes as the box shows it: Turkish letters typed as Latin capitals, the blanks
    // around it kept.
    void gonderilenMetin_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QString>("giden");
        QTest::newRow("blank and three letters") << " fil"
                                                 << " FIL";
        QTest::newRow("Turkish letters") << "şöğüçı"
                                         << "SOGUCI";
        QTest::newRow("quotes and percent") << "'%_\"x"
                                            << "'%_\"X";
        QTest::newRow("300 characters") << QString(300, u'a') << QString(300, u'A');
    }

    void gonderilenMetin()
    {
        QFETCH(QString, yazilan);
        StubServer stub;
        stub.setHandler([](const StubRequest &r) {
            return r.path.contains("DSAdmin") ? elSikisma() : StubReply{200, stokListesi()};
        });
        Sayfa s(stub.port());
        s.yaz(yazilan);
        QTest::keyClick(s.araedit, Qt::Key_Return);
        QTRY_VERIFY(s.araedit->isEnabled() && !s.sayfa->isLoading());
        QCOMPARE(stub.calls().size(), 1);
        QTEST(aramaMetni(stub.calls().at(0)), "giden");
        QCOMPARE(s.sayfa->dataset()->RecordCount(), 2);
        QCOMPARE(s.sayfa->caption(), QStringLiteral("2=Stok Listesi"));
    }

    // While a search runs the box is disabled and "Ara" and "Temizle" do nothing; afterwards
    // the box is usable again with its text selected.
    void aramaSurerkenDugmeler()
    {
        StubServer stub;
        std::atomic<bool> birak = false;
        stub.setHandler([&](const StubRequest &r) {
            if (r.path.contains("DSAdmin"))
                return elSikisma();
            while (!birak)
                QThread::msleep(5);
            return StubReply{200, stokListesi()};
        });
        Sayfa s(stub.port());
        s.yaz(QStringLiteral("filtre"));
        QTest::mouseClick(s.ara, Qt::LeftButton);
        QTRY_VERIFY(s.sayfa->isLoading());
        QVERIFY(!s.araedit->isEnabled());
        QVERIFY(bul(&s.pencere, "gifstokara")->isVisible());
        QTest::mouseClick(s.ara, Qt::LeftButton);
        QTest::mouseClick(s.temizle, Qt::LeftButton);
        QCOMPARE(s.araedit->text(), QStringLiteral("FILTRE"));
        birak = true;
        QTRY_VERIFY(!s.sayfa->isLoading());
        QCOMPARE(stub.calls().size(), 1);
        QVERIFY(s.araedit->isEnabled());
        QVERIFY(!bul(&s.pencere, "gifstokara")->isVisible());
        QCOMPARE(s.araedit->selectedText(), QStringLiteral("FILTRE"));
        QCOMPARE(s.sayfa->dataset()->RecordCount(), 2);

        // Temizle: empty list, bare title, empty box; from another tab it comes back here.
        s.sekmeler->setCurrentIndex(1);
        QTest::mouseClick(s.temizle, Qt::LeftButton);
        QCOMPARE(s.sekmeler->currentWidget(), s.sayfa);
        QCOMPARE(s.sayfa->dataset()->RecordCount(), 0);
        QCOMPARE(s.sayfa->caption(), QStringLiteral("Stok Listesi"));
        QVERIFY(s.araedit->text().isEmpty());
    }

    // An answer that is no stock list (no IND1), a server error and an unreachable server all
    // end the same way: the connection message, an empty list, the bare title.
    void basarisizArama_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("govde");
        // A server that answers with an error says what in its own words; anything else
        // (an answer that is no stock list, or unreadable) is a connection that failed.
        QTest::addColumn<QString>("mesaj");
        const QString baglanti = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
        server::DbxTable bozuk({server::txt("ADI", 80)});
        bozuk.addRow({QStringLiteral("X")});
        QTest::newRow("no IND1") << 200 << cevap(bozuk) << baglanti;
        QTest::newRow("server error") << 500 << QByteArray(R"({"error":"Veritabanı hatası"})")
                                      << QStringLiteral("Veritabanı hatası");
        QTest::newRow("garbage") << 200 << QByteArray("<html>") << baglanti;
    }

    void basarisizArama()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, govde);
        StubServer stub;
        int cagri = 0;
        stub.setHandler([&](const StubRequest &r) {
            if (r.path.contains("DSAdmin"))
                return elSikisma();
            return ++cagri == 1 ? StubReply{200, stokListesi()} : StubReply{status, govde};
        });
        Sayfa s(stub.port());
        s.yaz(QStringLiteral("fil"));
        QTest::keyClick(s.araedit, Qt::Key_Return);
        QTRY_COMPARE(s.sayfa->dataset()->RecordCount(), 2);
        QTRY_VERIFY(!s.sayfa->isLoading());

        ModalAnswer cevap([](QWidget *d) { pressButton(d, QStringLiteral("Tamam")); });
        QTest::keyClick(s.araedit, Qt::Key_Return);
        QTRY_VERIFY(cevap.wasAnswered());
        QCOMPARE(cevap.caption(), QStringLiteral("Hata"));
        QTEST(cevap.text(), "mesaj");
        QTRY_VERIFY(s.araedit->isEnabled());
        QCOMPARE(s.sayfa->dataset()->RecordCount(), 0);
        QCOMPARE(s.sayfa->caption(), QStringLiteral("Stok Listesi"));
    }
};

DORAVA_TEST_MAIN(TestStokSayfasi)
#include "test_stoksayfasi.moc"
