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
#include "tests/support/recordingplatform.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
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

    // The window's own work, on the user's store only: a list made, its lines typed and
    // corrected, copied, renamed, deleted after a question, written to a file and read back; a
    // damaged store put aside with one message. What the store holds is read by a second copy.
    void pencereninIsleri()
    {
        RecordingPlatform platform;
        const QString kullanici = QStringLiteral("BAYI");
        const QString dosya = ListeDeposu::varsayilanDosya();
        QVERIFY(dosya.startsWith(platform.local));
        QDir().mkpath(QFileInfo(dosya).path());
        {
            QFile bozuk(dosya);
            QVERIFY(bozuk.open(QIODevice::WriteOnly));
            bozuk.write("bu bir liste dosyası değil");
        }
        MesajKaydi mesajlar;
        Tsiparislisteleri p(kullanici, nullptr);
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        QCOMPARE(mesajlar.mesajlar().size(), 1);
        QVERIFY2(mesajlar.sonMesaj().metin.contains(QStringLiteral("kenara alındı")),
                 qPrintable(mesajlar.sonMesaj().metin));
        auto kayitli = [&] {
            ListeDeposu ikinci(dosya, kullanici);
            QStringList out;
            for (const ListeBasligi &b : ikinci.listeler()) {
                QStringList satirlar;
                const std::optional<KayitliListe> liste = ikinci.liste(b.id);
                for (const ListeKalemi &k : liste ? liste->kalemler : QList<ListeKalemi>())
                    satirlar << QStringLiteral("%1x%2").arg(k.kod).arg(k.miktar);
                out << b.ad + QLatin1Char(':') + satirlar.join(QLatin1Char(','));
            }
            return out;
        };
        auto adVer = [](const QString &ad) {
            return [ad](QWidget *d) {
                auto *kutu = d->findChild<QLineEdit *>();
                QVERIFY(kutu);
                kutu->setText(ad);
                QVERIFY(pressButton(d, QStringLiteral("Tamam")));
            };
        };

        {
            ModalAnswer ad(adVer(QStringLiteral("Servis Seti")));
            QTest::mouseClick(bul<QPushButton>(&p, "yenitus"), Qt::LeftButton);
            QVERIFY(ad.wasAnswered());
        }
        QCOMPARE(kayitli(), QStringList{QStringLiteral("Servis Seti:")});

        // A line typed in: saved once it has a code, with 1; its quantity then corrected.
        auto *tablo = bul<QTableWidget>(&p, "kalemtablo");
        QTest::mouseClick(bul<QPushButton>(&p, "satirekletus"), Qt::LeftButton);
        // The new line's code cell is open for typing.
        auto *editor = tablo->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("DRV-000005"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over from the event loop.
        QTRY_COMPARE(kayitli(), QStringList{QStringLiteral("Servis Seti:DRV-000005x1")});
        tablo->item(0, 1)->setText(QStringLiteral("3"));
        QCOMPARE(kayitli(), QStringList{QStringLiteral("Servis Seti:DRV-000005x3")});
        const qsizetype onceki = mesajlar.mesajlar().size();
        tablo->item(0, 1)->setText(QStringLiteral("2,5"));
        QCOMPARE(mesajlar.mesajlar().size(), onceki + 1);
        QCOMPARE(tablo->item(0, 1)->text(), QStringLiteral("3"));
        QCOMPARE(kayitli(), QStringList{QStringLiteral("Servis Seti:DRV-000005x3")});

        {
            ModalAnswer ad([](QWidget *d) { QVERIFY(pressButton(d, QStringLiteral("Tamam"))); });
            QTest::mouseClick(bul<QPushButton>(&p, "kopyalatus"), Qt::LeftButton);
            QVERIFY(ad.wasAnswered());
        }
        {
            ModalAnswer ad(adVer(QStringLiteral("Haftalık")));
            QTest::mouseClick(bul<QPushButton>(&p, "adtus"), Qt::LeftButton);
            QVERIFY(ad.wasAnswered());
        }
        QCOMPARE(kayitli(), (QStringList{QStringLiteral("Haftalık:DRV-000005x3"),
                                         QStringLiteral("Servis Seti:DRV-000005x3")}));

        // Written out and read back as a new list.
        const QString csv = platform.documents + QStringLiteral("/haftalık.csv");
        {
            ModalAnswer kayit([&](QWidget *d) { chooseFile(d, csv); });
            QTest::mouseClick(bul<QPushButton>(&p, "disatus"), Qt::LeftButton);
            QVERIFY(kayit.wasAnswered());
        }
        {
            ModalAnswer pencereler(
                [&](QWidget *d) {
                    if (qobject_cast<QFileDialog *>(d))
                        chooseFile(d, csv);
                    else
                        QVERIFY(pressButton(d, QStringLiteral("Tamam")));
                },
                5000, 2);
            QTest::mouseClick(bul<QPushButton>(&p, "icetus"), Qt::LeftButton);
            QCOMPARE(pencereler.answeredCount(), 2);
        }
        // Named after the file, numbered since "Haftalık" is taken.
        QVERIFY2(kayitli().contains(QStringLiteral("haftalık (2):DRV-000005x3")),
                 qPrintable(kayitli().join(QLatin1Char('|'))));

        // Deleted only when the question is answered "Evet".
        const qint64 secili = p.seciliListe();
        mesajlar.siradakiYanit(mrNo);
        QTest::mouseClick(bul<QPushButton>(&p, "siltus"), Qt::LeftButton);
        QCOMPARE(kayitli().size(), 3);
        mesajlar.siradakiYanit(mrYes);
        QTest::mouseClick(bul<QPushButton>(&p, "siltus"), Qt::LeftButton);
        QCOMPARE(kayitli().size(), 2);
        QVERIFY(p.seciliListe() != secili);
    }

private:
    ServerProcess m_server;
};

DORAVA_TEST_MAIN(TestSiparisListeleri)
#include "test_siparislisteleri.moc"
