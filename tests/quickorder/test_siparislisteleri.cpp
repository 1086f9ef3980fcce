// "Sipariş Listeleri" in the real main window of the demo dealer against the demo server: the
// basket saved as a list, the basket emptied, the list loaded back through the quick order's
// preview and sent. The server's basket is checked over a connection of its own, the list store
// by a second copy of it, as another run of the program would open it.
#include "app/mainwindow.h"
#include "basket/sepetsayfasi.h"
#include "quickorder/hizlisiparis.h"
#include "quickorder/listedeposu.h"
#include "quickorder/siparislisteleri.h"
#include "tests/catalogue/katalogfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>

using namespace dorava;
using namespace dorava::test;
using Durum = Thizlisiparis::Durum;

namespace {

const DemoKullanicisi kBayi; // the seeded dealer DEMO on DEMO-PC-0001

// The basket on the server: part code -> quantity.
QMap<QString, double> sunucudakiSepet(Sunucu &s)
{
    DatasetResult sepet = s->SepetVer2(1);
    QMap<QString, double> out;
    for (int r = 0; r < sepet->RecordCount(); ++r)
        out[sepet->text(r, sepet->fieldIndex(u"BARKOD"))] += deger(*sepet, r, u"MIKTAR");
    return out;
}

} // namespace

class TestSiparisListeleri : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(pencereTestiniHazirla(m_server, std::nullopt, &error), qPrintable(error));
    }

    void sepettenListeyeVeGeri()
    {
        Sunucu s(m_server.port(), kBayi);
        QCOMPARE(s->SepetHepsiniSil(KopyaVer(s.kayit)), 1);
        const QMap<int, double> koyulan{{1, 2}, {2, 1}, {3, 4}};
        for (auto it = koyulan.cbegin(); it != koyulan.cend(); ++it)
            QCOMPARE(s->SepetEkle2(KopyaVer(s.kayit), 1, it.key(), QString(), QString(),
                                   it.value(), 20, 0, 0, s.kayit.Sirano, 0, 0, 0, 0),
                     1);
        const QMap<QString, double> beklenen = sunucudakiSepet(s);
        QCOMPARE(beklenen.size(), 3);

        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        auto *sepet = bul<SepetSayfasi>(&*w, "ssepet");
        sekmeyeGec(*w, "ssepet");
        QTRY_VERIFY_WITH_TIMEOUT(sepet->dataset()->RecordCount() == 3, 20000);

        // "Listeye Kaydet" with a new name.
        const QString ad = QStringLiteral("Haftalık Sipariş");
        {
            MesajKaydi mesajlar;
            ModalAnswer kaydet([&](QWidget *d) {
                auto *kutu = bul<QComboBox>(d, "listeadi");
                kutu->lineEdit()->setText(ad);
                bul<QPushButton>(d, "kaydet")->click();
            });
            QTest::mouseClick(bul<QPushButton>(sepet, "listeyekaydettus"), Qt::LeftButton);
            QVERIFY(kaydet.wasAnswered());
            QCOMPARE(kaydet.caption(), QStringLiteral("Listeye Kaydet"));
            QCOMPARE(mesajlar.sonMesaj().metin,
                     QStringLiteral("3 satır \"Haftalık Sipariş\" listesine kaydedildi."));
        }
        // Another run of the program finds it.
        {
            ListeDeposu ikinci(ListeDeposu::varsayilanDosya(), kBayi.ad);
            const QList<ListeBasligi> listeler = ikinci.listeler();
            QCOMPARE(listeler.size(), 1);
            QCOMPARE(listeler[0].ad, ad);
            QMap<QString, double> kayitli;
            const std::optional<KayitliListe> liste = ikinci.liste(listeler[0].id);
            QVERIFY(liste);
            for (const ListeKalemi &k : liste->kalemler)
                kayitli[k.kod] += k.miktar;
            QCOMPARE(kayitli, beklenen);
        }

        // The basket emptied; the list loaded back through the quick order and sent.
        QCOMPARE(s->SepetHepsiniSil(KopyaVer(s.kayit)), 1);
        QVERIFY(sepet->SepetYukle());
        QCOMPARE(sepet->dataset()->RecordCount(), 0);

        QMap<QString, Durum> onceki, sonra; // each line's state in the preview, after sending
        auto durumlar = [](Thizlisiparis *q, QMap<QString, Durum> &out) {
            const LocalDataset &onizleme = *q->onizleme()->dataset();
            for (int r = 0; r < q->satirSayisi(); ++r)
                out[onizleme.text(r, onizleme.fieldIndex(u"KOD"))] = q->satirDurumu(r);
        };
        ModalAnswer listelerPenceresi(
            [&](QWidget *d) {
                auto *p = qobject_cast<Tsiparislisteleri *>(d);
                QVERIFY(p);
                auto *listeler = bul<QListWidget>(p, "listelerliste");
                QCOMPARE(listeler->count(), 1);
                QCOMPARE(listeler->item(0)->text(), QStringLiteral("Haftalık Sipariş (3 satır)"));
                QCOMPARE(bul<QTableWidget>(p, "kalemtablo")->rowCount(), 3);
                QVERIFY(p->grab().save(ekranGoruntusuYolu(QStringLiteral("siparislisteleri.png"))));

                ModalAnswer hizliSiparis(
                    [&](QWidget *h) {
                        auto *q = qobject_cast<Thizlisiparis *>(h);
                        QVERIFY(q);
                        QTRY_VERIFY_WITH_TIMEOUT(!q->mesgul(), 20000);
                        durumlar(q, onceki);
                        QVERIFY(q->grab().save(
                            ekranGoruntusuYolu(QStringLiteral("siparislisteleri_onizleme.png"))));
                        MesajKaydi soru;
                        soru.siradakiYanit(mrYes);
                        QTest::mouseClick(bul<QPushButton>(q, "sepeteekletus"), Qt::LeftButton);
                        QTRY_VERIFY_WITH_TIMEOUT(!q->mesgul(), 20000);
                        durumlar(q, sonra);
                        bul<QPushButton>(q, "kapattus")->click();
                    },
                    20000);
                QTest::mouseClick(bul<QPushButton>(p, "sepeteyukletus"), Qt::LeftButton);
                QVERIFY(hizliSiparis.wasAnswered());
                bul<QPushButton>(p, "kapattus")->click();
            },
            20000);
        w->findChild<QAction *>(QStringLiteral("SiparisListeleriMenuItem"))->trigger();
        QVERIFY(listelerPenceresi.wasAnswered());

        QCOMPARE(onceki.keys(), beklenen.keys());
        for (const QString &kod : beklenen.keys()) {
            QVERIFY2(onceki[kod] == Durum::Bulundu, qPrintable(kod));
            QVERIFY2(sonra[kod] == Durum::Eklendi, qPrintable(kod));
        }
        QCOMPARE(sunucudakiSepet(s), beklenen);
        QTRY_COMPARE_WITH_TIMEOUT(sepet->dataset()->RecordCount(), 3, 10000);
    }

private:
    ServerProcess m_server;
};

DORAVA_TEST_MAIN(TestSiparisListeleri)
#include "test_siparislisteleri.moc"
