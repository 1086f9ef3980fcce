// The basket tab at the edges, against an HTTP stub that keeps a basket of its own: 2 000 lines,
// a connection that fails in the middle of "Hepsini Seç", a cargo type without companies, a
// company warning that is long and full of markup, a note that must arrive as typed, an empty
// basket. The screen must always show the stub's selection and send nothing twice.

#include "basket/radyogrubu.h"
#include "basket/sepethesap.h"
#include "basket/sepetsayfasi.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "server/tablewriter.h"
#include "session/formats.h"
#include "session/settings.h"
#include "tests/remote/stubserver.h"
#include "tests/support/findchild.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/testmain.h"
#include "ui/baglantiac.h"
#include "ui/sessioncontext.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

using namespace dorava;
using namespace dorava::test;
using namespace dorava::server;

namespace {

QByteArray sonuc(const QJsonArray &result)
{
    return QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact);
}

QByteArray tablo(const DbxTable &t)
{
    return sonuc(QJsonArray{t.toJson()});
}

// A basket server in miniature. It answers the basket's operations from its own lines and
// records what it was sent.
struct SepetSunucusu {
    struct Satir {
        int sirano;
        int sec;
        double tutar;
        double indirim;
    };

    StubServer stub;
    QMutex kilit;
    QList<Satir> satirlar;
    QString uzunUyari;
    // From this SepetSecimGuncelle call on (counted from 1) the answers go wrong; 0: never.
    int bozukCagri = 0;
    bool bozukUygulanir = false; // the broken call was carried out before its answer went wrong
    int secimCagrisi = 0;
    int elSikisma = 0;
    int silmeCagrisi = 0;
    QList<QJsonArray> siparisler;

    explicit SepetSunucusu(int n)
    {
        for (int i = 0; i < n; ++i)
            satirlar.append(
                {1000 + i, i % 3 == 0 ? 0 : 1, 100.0 + (i % 17) * 10.004, (i % 5) * 1.005});
        stub.setHandler([this](const StubRequest &r) { return cevap(r); });
    }

    StubReply cevap(const StubRequest &r)
    {
        QMutexLocker l(&kilit);
        if (r.path.contains("DSAdmin")) {
            ++elSikisma;
            return {200, R"({"result":["stub"]})"};
        }
        const QJsonArray p =
            QJsonDocument::fromJson(r.body).object().value("_parameters").toArray();
        const auto islem = [&](const char *ad) {
            return r.path.contains(QByteArray(QByteArray("%22") + ad + "%22"));
        };
        if (islem("SepetVer2")) {
            DbxTable t({integer("SIRANO"), integer("STOKNO"), integer("SEC"), txt("BARKOD", 30),
                        txt("STOKADI", 100), num("MIKTAR"), num("BIRIMFIYAT"), num("TUTAR"),
                        num("INDIRIMTUTAR"), num("NETTUTAR")});
            for (const Satir &s : std::as_const(satirlar))
                t.addRow({s.sirano, s.sirano, s.sec, QStringLiteral("B-%1").arg(s.sirano),
                          QStringLiteral("PARÇA %1").arg(s.sirano), 1.0, s.tutar, s.tutar,
                          s.indirim, s.tutar - s.indirim});
            return {200, tablo(t)};
        }
        if (islem("SepetSecimGuncelle")) {
            ++secimCagrisi;
            const bool bozuk = bozukCagri > 0 && secimCagrisi >= bozukCagri;
            if (!bozuk || bozukUygulanir) {
                for (Satir &s : satirlar) {
                    if (s.sirano == p.at(0).toInt())
                        s.sec = p.at(1).toInt();
                }
            }
            if (bozuk)
                return bozukUygulanir ? StubReply{200, "{\"result\":[{\"tab"}
                                      : StubReply{500, R"({"error":"Bağlantı koptu"})"};
            return {200, sonuc({})};
        }
        if (islem("TeslimVer") || islem("KargoVer")) {
            DbxTable t({integer("SIRANO"), txt("ADI", 50)});
            if (islem("TeslimVer")) {
                t.addRow({1, QStringLiteral("Depodan Teslim")});
            } else {
                t.addRow({1, QStringLiteral("Alıcı Ödemeli")});
                t.addRow({2, QStringLiteral("Kapıda Teslim")}); // a type without companies
            }
            return {200, tablo(t)};
        }
        if (islem("KargolarVer")) {
            DbxTable t({integer("SIRANO"), txt("ADI", 50), txt("UYARI", 250)});
            if (p.at(0).toInt() == 1)
                t.addRow({7, QStringLiteral("UZUN UYARILI KARGO"), uzunUyari});
            return {200, tablo(t)};
        }
        if (islem("SepetSatirSil") || islem("SepetHepsiniSil")) {
            // Says yes, deletes nothing: a server whose answer and work part ways.
            ++silmeCagrisi;
            return {200, sonuc({1})};
        }
        if (islem("SiparisKaydet")) {
            siparisler.append(p);
            return {200, sonuc({true})};
        }
        return {500, R"({"error":"bilinmeyen işlem"})"};
    }

    QHash<int, int> isaretler()
    {
        QMutexLocker l(&kilit);
        QHash<int, int> out;
        for (const Satir &s : std::as_const(satirlar))
            out.insert(s.sirano, s.sec);
        return out;
    }

    SepetToplami toplam()
    {
        QMutexLocker l(&kilit);
        QList<SepetSatirTutari> secili;
        for (const Satir &s : std::as_const(satirlar)) {
            if (s.sec == 1)
                secili.append({s.tutar, s.indirim});
        }
        return SepetToplaminiHesapla(secili);
    }
};

QHash<int, int> ekrandakiIsaretler(const LocalDataset &ds)
{
    QHash<int, int> out;
    for (int r = 0; r < ds.RecordCount(); ++r)
        out.insert(int(ds.integer(r, ds.fieldIndex(u"SIRANO"))),
                   int(ds.integer(r, ds.fieldIndex(u"SEC"))));
    return out;
}

// The basket page on the stub, as the main window holds it.
struct Sayfa {
    explicit Sayfa(quint16 port) : oturum(ayarlar(port))
    {
        TSonucBilgisi r = oturum.snapshot();
        r.CARINO = 1;
        r.ADI = QStringLiteral("DEMO");
        oturum.setRecord(r);
        sayfa = new SepetSayfasi(oturum);
        sayfa->resize(1280, 700);
        sayfa->show();
    }
    ~Sayfa() { delete sayfa; }
    static ProgramSettings ayarlar(quint16 port)
    {
        ProgramSettings s;
        s.serverHost = QStringLiteral("127.0.0.1");
        s.serverPort = port;
        return s;
    }
    bool yuklendi()
    {
        return QTest::qWaitFor([this] {
            return sayfa->sepetAcik() && bul<RadyoGrubu>(sayfa, "boxkargo")->sayi() > 0;
        });
    }
    QString toplamMetni() const { return bul<QLabel>(sayfa, "geneltoplaml")->text(); }
    RecordingPlatform platform;
    SessionContext oturum;
    SepetSayfasi *sayfa;
};

} // namespace

class TestSepetSinir : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dorava::test::setBaglantiAcInterval(std::chrono::milliseconds(5)); }

    // 2 000 lines: shown, counted, totalled; "Hepsini Seç" makes one call per line on one
    // connection.
    void ikiBinSatir()
    {
        SepetSunucusu sunucu(2000);
        Sayfa s(sunucu.stub.port());
        QVERIFY(s.yuklendi());
        QCOMPARE(s.sayfa->dataset()->RecordCount(), 2000);
        QCOMPARE(s.sayfa->caption(), QStringLiteral("2000=Sepet"));
        QCOMPARE(s.toplamMetni(), FormatFloat(kMoneyFormat, sunucu.toplam().genel));
        const int elSikisma = sunucu.elSikisma;
        QTest::mouseClick(bul<QPushButton>(s.sayfa, "Button4"), Qt::LeftButton);
        QCOMPARE(sunucu.secimCagrisi, 2000);
        QCOMPARE(sunucu.elSikisma, elSikisma + 1);
        QCOMPARE(ekrandakiIsaretler(*s.sayfa->dataset()), sunucu.isaretler());
        QCOMPARE(s.toplamMetni(), FormatFloat(kMoneyFormat, sunucu.toplam().genel));
    }

    // The connection gives way at the 700th line of "Hepsini Seç" or "Seçimleri Kaldır":
    // whether that line was stored or not, the screen shows what the server holds and the
    // totals are those of the server's selection.
    void ortasindaKopma_data()
    {
        QTest::addColumn<bool>("uygulanir");
        QTest::addColumn<bool>("hepsiniSec");
        QTest::newRow("refused, select all") << false << true;
        QTest::newRow("stored, answer lost, select all") << true << true;
        QTest::newRow("refused, clear all") << false << false;
        QTest::newRow("stored, answer lost, clear all") << true << false;
    }

    void ortasindaKopma()
    {
        QFETCH(bool, uygulanir);
        QFETCH(bool, hepsiniSec);
        SepetSunucusu sunucu(1000);
        Sayfa s(sunucu.stub.port());
        QVERIFY(s.yuklendi());
        sunucu.bozukCagri = 700;
        sunucu.bozukUygulanir = uygulanir;
        MesajKaydi hata;
        QTest::mouseClick(bul<QPushButton>(s.sayfa, hepsiniSec ? "Button4" : "Button5"),
                          Qt::LeftButton);
        QCOMPARE(hata.mesajlar().size(), 1);
        QTRY_VERIFY(!s.sayfa->isLoading());
        // It stopped at the broken line: nothing after it was tried.
        QCOMPARE(sunucu.secimCagrisi, 700);
        QCOMPARE(ekrandakiIsaretler(*s.sayfa->dataset()), sunucu.isaretler());
        QCOMPARE(s.toplamMetni(), FormatFloat(kMoneyFormat, sunucu.toplam().genel));
        QCOMPARE(bul<QLabel>(s.sayfa, "aratoplaml")->text(),
                 FormatFloat(kMoneyFormat, sunucu.toplam().toplam));
    }

    // A cargo type without companies leaves only the blank entry, which "Gönder" refuses; a
    // company's long warning with markup is shown as the text it is, without growing the page.
    void kargoSecenekleri()
    {
        SepetSunucusu sunucu(3);
        sunucu.uzunUyari =
            QStringLiteral("<b>KALIN</b> <a href=\"x\">bağlantı</a> ") + QString(5000, u'ş');
        Sayfa s(sunucu.stub.port());
        QVERIFY(s.yuklendi());
        auto *combo = bul<QComboBox>(s.sayfa, "kargocombo");
        auto *uyari = bul<QLabel>(s.sayfa, "uyarikargo");
        // The page's layout settles first: what is compared is the warning's effect on it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int gridYuksekligi = s.sayfa->grid()->height();
        const QList<QRadioButton *> turler =
            bul(s.sayfa, "boxkargo")->findChildren<QRadioButton *>();
        QCOMPARE(turler.size(), 2);

        QTest::mouseClick(turler[0], Qt::LeftButton);
        QCOMPARE(combo->count(), 2);
        combo->setCurrentIndex(1);
        QCOMPARE(uyari->text(), sunucu.uzunUyari);
        QCOMPARE(uyari->textFormat(), Qt::PlainText);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(s.sayfa->grid()->height(), gridYuksekligi);

        QTest::mouseClick(turler[1], Qt::LeftButton);
        QCOMPARE(combo->count(), 1);
        QVERIFY(uyari->text().isEmpty());
        MesajKaydi cevap;
        QTest::mouseClick(bul<QPushButton>(s.sayfa, "Button1"), Qt::LeftButton);
        QCOMPARE(cevap.mesajlar().size(), 1);
        QCOMPARE(cevap.sonMesaj().metin, QStringLiteral("Lütfen Kargo  Seçiniz !"));
        QVERIFY(sunucu.siparisler.isEmpty());
    }

    // The note goes exactly as typed (quotes, emoji, Turkish letters, 4 000 characters), once,
    // however often "Evet" is pressed, and is emptied after the order.
    void notVeTekSiparis()
    {
        SepetSunucusu sunucu(5);
        sunucu.uzunUyari = QStringLiteral("Uyarı");
        Sayfa s(sunucu.stub.port());
        QVERIFY(s.yuklendi());
        const QString not_ =
            QStringLiteral("\"Acil\" 'lütfen' 🚚 ÇĞİÖŞÜ çğıöşü\n") + QString(4000 - 40, u'ı');
        bul<QPlainTextEdit>(s.sayfa, "aciklamagir")->setPlainText(not_);
        QTest::mouseClick(bul(s.sayfa, "boxkargo")->findChildren<QRadioButton *>().at(0),
                          Qt::LeftButton);
        bul<QComboBox>(s.sayfa, "kargocombo")->setCurrentIndex(1);
        auto *gonder = bul<QPushButton>(s.sayfa, "Button1");
        MesajKaydi kayit;
        ModalAnswer onay(
            [&](QWidget *d) {
                auto *evet = bul<QPushButton>(d, "Evet");
                QTest::keyClick(evet, Qt::Key_Return);
                QTest::keyClick(evet, Qt::Key_Return);
                // A click on "Gönder" while the order is on its way is ignored.
                gonder->click();
            },
            10000);
        QTest::mouseClick(gonder, Qt::LeftButton);
        QVERIFY(onay.wasAnswered());
        QCOMPARE(onay.caption(), QStringLiteral("Sipariş Onay"));
        QCOMPARE(kayit.mesajlar().size(), 1);
        QCOMPARE(kayit.sonMesaj().metin, QStringLiteral("Siparişiniz Gönderildi !"));
        QCOMPARE(sunucu.siparisler.size(), 1);
        const QJsonArray p = sunucu.siparisler.at(0);
        QCOMPARE(p.at(1).toInt(), 1); // the account
        QCOMPARE(p.at(2).toInt(), 1); // the only delivery option, preselected
        QCOMPARE(p.at(3).toInt(), 1); // the cargo type
        QCOMPARE(p.at(4).toString(), not_);
        QCOMPARE(p.at(6).toInt(), 7); // the company
        QVERIFY(bul<QPlainTextEdit>(s.sayfa, "aciklamagir")->toPlainText().isEmpty());
    }

    // The server answers "deleted" but the reloaded basket still holds the lines: the user is
    // told they were not deleted.
    void silinmeyenSatirlar()
    {
        SepetSunucusu sunucu(3);
        Sayfa s(sunucu.stub.port());
        QVERIFY(s.yuklendi());
        DataGrid *grid = s.sayfa->grid();
        grid->setFocusedRow(1);
        {
            MesajKaydi satir;
            satir.siradakiYanit(mrYes);
            s.sayfa->satirMenusu()->findChild<QAction *>(QStringLiteral("SatrSil1"))->trigger();
            QCOMPARE(satir.mesajlar().size(), 2);
            QCOMPARE(satir.sonMesaj().metin, QStringLiteral("Satır silinemedi !"));
            QCOMPARE(satir.sonMesaj().baslik, QStringLiteral("Uyarı"));
        }
        {
            MesajKaydi hepsi;
            hepsi.siradakiYanit(mrYes);
            s.sayfa->satirMenusu()->findChild<QAction *>(QStringLiteral("HepsiniSil1"))->trigger();
            QCOMPARE(hepsi.mesajlar().size(), 2);
            QCOMPARE(hepsi.sonMesaj().metin, QStringLiteral("Sepet silinemedi !"));
        }
        QCOMPARE(sunucu.silmeCagrisi, 2);
        QCOMPARE(s.sayfa->dataset()->RecordCount(), 3);
    }

    // An empty basket: nothing to send, nothing to delete, no call for "Hepsini Seç".
    void bosSepet()
    {
        SepetSunucusu sunucu(0);
        Sayfa s(sunucu.stub.port());
        QVERIFY(s.yuklendi());
        QCOMPARE(s.sayfa->caption(), QStringLiteral("0=Sepet"));
        {
            MesajKaydi cevap;
            QTest::mouseClick(bul<QPushButton>(s.sayfa, "Button1"), Qt::LeftButton);
            QCOMPARE(cevap.mesajlar().size(), 1);
            QCOMPARE(cevap.sonMesaj().metin, QStringLiteral("Gönderilecek Parça Yok "));
        }
        MesajKaydi soru;
        s.sayfa->satirMenusu()->findChild<QAction *>(QStringLiteral("HepsiniSil1"))->trigger();
        QTest::mouseClick(bul<QPushButton>(s.sayfa, "Button4"), Qt::LeftButton);
        QVERIFY(soru.mesajlar().isEmpty());
        QCOMPARE(sunucu.secimCagrisi, 0);
        QCOMPARE(s.toplamMetni(), FormatFloat(kMoneyFormat, 0));
    }
};

DORAVA_TEST_MAIN(TestSepetSinir)
#include "test_sepetsinir.moc"
