// "Hesap Özeti" and the warning before an order, driven through the real main window of the demo
// salesperson against the demo server, for the demo accounts made to show the cases of debt
// ageing. What the panel shows is checked against the server's own statement, worked out by hand
// below; the orders placed are checked over a connection of their own.
#include "account/cariekstresayfasi.h"
#include "account/hesapozetipaneli.h"
#include "app/mainwindow.h"
#include "basket/radyogrubu.h"
#include "basket/sepetsayfasi.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "remote/servermethods.h"
#include "sales/satiskontrolcusu.h"
#include "session/formats.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/findchild.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "tests/xls/freexlreader.h"
#include "ui/sessioncontext.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cmath>

using namespace dorava;
using namespace dorava::test;

namespace {

const DemoKullanicisi kSatici{QStringLiteral("SATICI-PC-0001"), QStringLiteral("SATICI")};
// The demo accounts of the salesperson made for the ageing (after the 40 ordinary accounts and
// the two of the salesperson's extras).
constexpr int kGecikmis = 43;  // debts in every band, term 30 days
constexpr int kZamaninda = 44; // pays within its term of 60 days
constexpr int kAlacakli = 45;  // has paid more than it owes

QString tl(double tutar)
{
    return FormatFloat(kLiraFormat, tutar);
}

// The salesperson's choice of account `carino` as the account window makes it: the account's
// row from the server's list, taken the way the window takes the focused row.
std::function<bool(QWidget *, SessionContext &)> hesapSec(int port, int carino)
{
    return [port, carino](QWidget *, SessionContext &oturum) {
        Sunucu s(port, kSatici);
        const DatasetResult cariler = s->CariAra(KopyaVer(s.kayit), QString());
        for (int r = 0; r < cariler->RecordCount(); ++r) {
            if (cariler->integer(r, cariler->fieldIndex(u"CARINO")) != carino)
                continue;
            const auto secilen = SatisKontrolcusu::secilenKayit(oturum.snapshot(), *cariler, r);
            if (secilen)
                oturum.setRecord(*secilen);
            return secilen.has_value();
        }
        return false;
    };
}

// The statement of the overdue account as a person reads it: the opening balance, the invoices
// oldest first, the sum of the payments.
struct GecikmisEkstre {
    double devir = 0;
    QList<double> faturalar; // oldest first
    QStringList evraklar;    // the invoices' numbers, in the same order
    double odemeler = 0;
};

GecikmisEkstre ekstreyiOku(const LocalDataset &e)
{
    GecikmisEkstre g;
    const int tur = e.fieldIndex(u"TURADI"), borc = e.fieldIndex(u"BORC"),
              alacak = e.fieldIndex(u"ALACAK"), evrak = e.fieldIndex(u"EVRAK"),
              tarih = e.fieldIndex(u"TARIH");
    QList<std::pair<QDate, int>> sira;
    for (int r = 0; r < e.RecordCount(); ++r) {
        const QString t = e.text(r, tur).trimmed();
        if (t == QStringLiteral("Devir"))
            g.devir = e.number(r, borc);
        else if (t == QStringLiteral("Satış Faturası"))
            sira.append({e.value(r, tarih).toDate(), r});
        g.odemeler += e.number(r, alacak);
    }
    std::sort(sira.begin(), sira.end());
    for (const auto &[gun, r] : sira) {
        g.faturalar << e.number(r, borc);
        g.evraklar << e.text(r, evrak);
    }
    return g;
}


} // namespace

class TestHesapOzeti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(pencereTestiniHazirla(m_server, std::nullopt, &error), qPrintable(error));
    }

    void init() { m_server.control(QStringLiteral("reset"), {}); }

    // The overdue account: every band as the statement works out by hand (term 30 days: the
    // opening balance and the oldest invoice, less what was paid, are over 90 days late, then
    // one invoice in each later band); a band filters the statement to its documents; the
    // exports hold the same figures.
    void panelShowsTheAgeingOfTheStatement()
    {
        GirisliPencere w(kSatici, {.cariSecimi = hesapSec(m_server.port(), kGecikmis),
                                   .boyut = QSize(1300, 860)});
        auto *sayfa = ekstreyiAc(w);
        QVERIFY(sayfa);

        Sunucu s(m_server.port(), kSatici);
        const GecikmisEkstre e = ekstreyiOku(*s->CariEkstreVer(kGecikmis));
        QCOMPARE(e.faturalar.size(), 5);
        const double enEski = e.devir + e.faturalar[0] - e.odemeler;
        QVERIFY(enEski > 0 && enEski < e.faturalar[0]); // part of the oldest invoice is open
        const double bantlar[] = {e.faturalar[4], e.faturalar[3], e.faturalar[2], e.faturalar[1],
                                  enEski};
        const QString adlar[] = {QStringLiteral("Vadesi Gelmemiş"), QStringLiteral("1-30 Gün"),
                                 QStringLiteral("31-60 Gün"), QStringLiteral("61-90 Gün"),
                                 QStringLiteral("90+ Gün")};
        auto *panel = bul<HesapOzetiPaneli>(sayfa, "hesapozeti");
        double acik = 0;
        for (int d = 0; d < 5; ++d) {
            auto *dugme = bul<QPushButton>(panel, qPrintable(QStringLiteral("dilim%1").arg(d)));
            QCOMPARE(dugme->text(), adlar[d] + QStringLiteral(": ") + tl(bantlar[d]));
            acik += bantlar[d];
        }
        QCOMPARE(bul<QLabel>(panel, "toplamAcik")->text(), tl(acik));
        auto *gecmis = bul<QLabel>(panel, "vadesiGecmis");
        QCOMPARE(gecmis->text(), tl(acik - bantlar[0]));
        // A screen reader hears the figure itself.
        QAccessibleInterface *erisim = QAccessible::queryAccessibleInterface(gecmis);
        QVERIFY(erisim);
        QCOMPARE(erisim->text(QAccessible::Name), gecmis->text());
        QVERIFY(gecmis->styleSheet().contains(QStringLiteral("#b71c1c")));
        QVERIFY(bul<QLabel>(panel, "enEskiGecikmis")->text().startsWith(e.evraklar[0]));
        QCOMPARE(bul<QLabel>(panel, "alacakFazlasi")->text(), tl(0));
        QCOMPARE(bul<QLabel>(panel, "vadeBilgisi")->text(), QStringLiteral("Vade: 30 gün"));
        QVERIFY(w->grab().save(ekranGoruntusuYolu(QStringLiteral("hesapozeti.png"))));

        // "90+ Gün" shows the oldest invoice alone (the opening balance is settled); pressed
        // again, every row comes back. "1-30 Gün" shows its invoice.
        DataGrid *grid = sayfa->grid();
        const int hepsi = grid->displayRowCount();
        auto *doksanUstu = bul<QPushButton>(panel, "dilim4");
        QTest::mouseClick(doksanUstu, Qt::LeftButton);
        QCOMPARE(grid->displayRowCount(), 1);
        QCOMPARE(grid->filterValues(u"EVRAK"), QStringList{e.evraklar[0]});
        QVERIFY(doksanUstu->isChecked());
        QTest::mouseClick(bul<QPushButton>(panel, "dilim1"), Qt::LeftButton);
        QCOMPARE(grid->filterValues(u"EVRAK"), QStringList{e.evraklar[3]});
        QVERIFY(!doksanUstu->isChecked());
        QTest::mouseClick(bul<QPushButton>(panel, "dilim1"), Qt::LeftButton);
        QCOMPARE(grid->displayRowCount(), hepsi);
        QVERIFY(!grid->isFiltered());

        // The workbook: the bands with their totals, then the five open invoices.
        QTemporaryDir klasor;
        {
            ModalAnswer kayit(
                [&](QWidget *d) { chooseFile(d, klasor.filePath(QStringLiteral("özet.xlsx"))); });
            QTest::mouseClick(bul<QPushButton>(panel, "hesapOzetiExcel"), Qt::LeftButton);
            QVERIFY(kayit.wasAnswered());
        }
        FreeXlReader x(klasor.filePath(QStringLiteral("özet.xls")));
        QVERIFY2(x.ok(), qPrintable(QString::number(x.status())));
        QCOMPARE(x.sheetCount(), 2);
        QCOMPARE(x.sheetName(0), QStringLiteral("Yaşlandırma"));
        QCOMPARE(x.sheetName(1), QStringLiteral("Açık Belgeler"));
        QVERIFY(x.select(0));
        for (int d = 0; d < 5; ++d) {
            QCOMPARE(x.text(d + 1, 0), adlar[d]);
            QVERIFY(std::abs(x.number(d + 1, 1) - bantlar[d]) < 0.005);
        }
        QVERIFY(x.select(1));
        QCOMPARE(x.dimensions().first, 6u);
        QCOMPARE(x.text(1, 0), e.evraklar[0]);
        QVERIFY(std::abs(x.number(1, 6) - enEski) < 0.005);

        // The visit summary: one page that names the account and its overdue total.
        const QString pdf = klasor.filePath(QStringLiteral("ziyaret.pdf"));
        {
            ModalAnswer kayit([&](QWidget *d) { chooseFile(d, pdf); });
            QTest::mouseClick(bul<QPushButton>(panel, "hesapOzetiPdf"), Qt::LeftButton);
            QVERIFY(kayit.wasAnswered());
        }
        QPdfDocument doc;
        QCOMPARE(doc.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(doc.pageCount(), 1);
        const QString metin = doc.getAllText(0).text();
        QVERIFY2(metin.contains(QStringLiteral("Hesap Özeti")), qPrintable(metin));
        QVERIFY2(metin.contains(QStringLiteral("GECİKMİŞ BORÇLU OTO")), qPrintable(metin));
        QVERIFY2(metin.contains(tl(acik - bantlar[0])), qPrintable(metin));
        const QImage sayfaResmi = doc.render(0, (doc.pagePointSize(0) * 1.2).toSize());
        QVERIFY(sayfaResmi.save(ekranGoruntusuYolu(QStringLiteral("hesapozeti_pdf.png"))));
    }

    // The account that paid more than it owes: nothing open, the credit shown, no band to pick.
    void creditBalance()
    {
        GirisliPencere w(kSatici, {.cariSecimi = hesapSec(m_server.port(), kAlacakli)});
        auto *sayfa = ekstreyiAc(w);
        QVERIFY(sayfa);

        Sunucu s(m_server.port(), kSatici);
        const DatasetResult ekstre = s->CariEkstreVer(kAlacakli);
        double bakiye = 0;
        for (int r = 0; r < ekstre->RecordCount(); ++r)
            bakiye += ekstre->number(r, ekstre->fieldIndex(u"BORC")) -
                      ekstre->number(r, ekstre->fieldIndex(u"ALACAK"));
        QVERIFY(bakiye < 0);
        auto *panel = sayfa->hesapOzeti();
        QCOMPARE(bul<QLabel>(panel, "alacakFazlasi")->text(), tl(-bakiye));
        QCOMPARE(bul<QLabel>(panel, "toplamAcik")->text(), tl(0));
        QCOMPARE(bul<QLabel>(panel, "enEskiGecikmis")->text(), QStringLiteral("Yok"));
        QVERIFY(bul<QLabel>(panel, "vadesiGecmis")->styleSheet().isEmpty());
        for (int d = 0; d < 5; ++d)
            QVERIFY(!bul<QPushButton>(panel, qPrintable(QStringLiteral("dilim%1").arg(d)))
                         ->isEnabled());
    }

    // "Gönder" on an account with debt more than 30 days overdue: the confirmation says how
    // much, and "Evet" still places the order. An account paying on time gets no such line.
    void warningBeforeAnOrder_data()
    {
        QTest::addColumn<int>("carino");
        QTest::addColumn<bool>("uyarili");
        QTest::newRow("overdue account") << kGecikmis << true;
        QTest::newRow("account paying on time") << kZamaninda << false;
    }

    void warningBeforeAnOrder()
    {
        QFETCH(int, carino);
        QFETCH(bool, uyarili);
        Sunucu s(m_server.port(), kSatici);
        TSonucBilgisi hesap = s.kayit;
        hesap.CARINO = carino;
        QCOMPARE(s->SepetEkle2(KopyaVer(hesap), carino, 1, QString(), QString(), 2, 20, 100, 0,
                               s.kayit.Sirano, 0, 0, 0, 0),
                 1);
        const int oncekiSiparis = s->OncekiSiparisler(carino)->RecordCount();
        QString beklenen;
        if (uyarili) {
            const GecikmisEkstre e = ekstreyiOku(*s->CariEkstreVer(carino));
            // Over 30 days late: the oldest invoice's open part and the invoices in 61-90 and
            // 31-60.
            beklenen = QStringLiteral("Vadesi 30 günü geçmiş borç: ") +
                       tl(e.devir + e.faturalar[0] - e.odemeler + e.faturalar[1] +
                          e.faturalar[2]);
        }

        GirisliPencere w(kSatici, {.cariSecimi = hesapSec(m_server.port(), carino)});
        QVERIFY2(w.girdi, qPrintable(w.hata));
        auto *sayfa = bul<SepetSayfasi>(w.w.get(), "ssepet");
        sekmeyeGec(*w, "ssepet");
        QTRY_VERIFY_WITH_TIMEOUT(bul<RadyoGrubu>(sayfa, "boxkargo")->sayi() > 0 &&
                                     sayfa->dataset()->RecordCount() == 1,
                                 20000);
        gondermeyeHazirla(sayfa);

        QString uyari;
        bool gorunur = false;
        MesajKaydi kayit;
        ModalAnswer evet(
            [&](QWidget *d) {
                auto *etiket = bul<QLabel>(d, "uyariEtiketi");
                uyari = etiket->text();
                gorunur = etiket->isVisible();
                if (uyarili)
                    QVERIFY(d->grab().save(ekranGoruntusuYolu(QStringLiteral("onaysip_uyari.png"))));
                pressButton(d, QStringLiteral("Evet"));
            },
            20000);
        QTest::mouseClick(bul<QPushButton>(sayfa, "Button1"), Qt::LeftButton);
        QVERIFY(evet.wasAnswered());
        QCOMPARE(uyari, beklenen);
        QCOMPARE(gorunur, uyarili);
        QCOMPARE(kayit.sonMesaj().metin, QStringLiteral("Siparişiniz Gönderildi !"));
        QCOMPARE(s->OncekiSiparisler(carino)->RecordCount(), oncekiSiparis + 1);
    }

private:
    // The statement tab of the logged-in window, once its first load is in; null (with the
    // failure recorded) when the login or the load did not come.
    CariEkstreSayfasi *ekstreyiAc(GirisliPencere &w)
    {
        if (!w.girdi) {
            qWarning("%s", qPrintable(w.hata));
            return nullptr;
        }
        auto *sayfa = bul<CariEkstreSayfasi>(w.w.get(), "sccariekstre");
        QSignalSpy yuklendi(sayfa, SIGNAL(loaded()));
        sekmeyeGec(*w, "sccariekstre");
        return yuklendi.wait(20000) ? sayfa : nullptr;
    }

    ServerProcess m_server;
};

DORAVA_TEST_MAIN(TestHesapOzeti)
#include "test_hesapozeti.moc"
