// The customer-type set-up of the main window's grids, button, menu item and campaign tab.

#include "basket/sepetgrid.h"
#include "catalogue/musteritipi.h"
#include "catalogue/stokgrid.h"
#include "feeds/yenilergrid.h"
#include "grid/datagrid.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace dorava;

namespace {

// The main window's parts in their design state.
struct Pencere {
    // Every field is a real widget or action, so the set-up's effects can be read back from them
    // after MusteriTipiAyarla runs.
    DataGrid stok, sepet, yeniler, kampanyali;
    QPushButton musteritus{QStringLiteral("Başka Cari Seç")};
    QAction raporlarOgesi{QStringLiteral("Raporlar")};
    // Counts calls to the tab-removal callback that hedefler() hands out, so a test can tell
    // "removed once" from "never" or "twice".
    int sekmeKaldirma = 0;

    // Starts from the design state: each grid gets its own set-up function, and the button and the
    // report item start hidden, as in the window before a customer type is known.
    Pencere()
    {
        StokGridAyarla(stok);
        SepetGridAyarla(sepet);
        YenilerGridAyarla(yeniler);
        KampanyaliGridAyarla(kampanyali);
        musteritus.setVisible(false);
        raporlarOgesi.setVisible(false);
    }

    // The targets point into this object and the callback captures this, so the Pencere must
    // outlive every use of the returned value.
    MusteriTipiHedefleri hedefler()
    {
        MusteriTipiHedefleri h;
        h.stokGrid = &stok;
        h.sepetGrid = &sepet;
        h.yenilerGrid = &yeniler;
        h.kampanyaliGrid = &kampanyali;
        h.musteritus = &musteritus;
        h.raporlarOgesi = &raporlarOgesi;
        h.kampanyaliSekmesiniKaldir = [this] { ++sekmeKaldirma; };
        return h;
    }

    QList<std::pair<QString, DataGrid *>> gridler()
    {
        return {{QStringLiteral("stok"), &stok},
                {QStringLiteral("sepet"), &sepet},
                {QStringLiteral("yeniler"), &yeniler},
                {QStringLiteral("kampanyali"), &kampanyali}};
    }

    // Visibility and chooser state of every column, "grid.COLUMN" -> (visible, offered).
    QMap<QString, std::pair<bool, bool>> durum()
    {
        // QMap keeps the keys sorted, so the before and after snapshots line up key by key.
        QMap<QString, std::pair<bool, bool>> m;
        for (const auto &[name, grid] : gridler())
            for (int i = 0; i < grid->columnCount(); ++i)
                m.insert(name + QLatin1Char('.') + grid->column(i).name,
                         {grid->isColumnVisible(i), grid->column(i).offered()});
        return m;
    }
};

QStringList secenekler(DataGrid &grid)
{
    // The chooser menu is owned here and deleted on return; only the action texts are kept, so the
    // checks go by the captions the user sees.
    std::unique_ptr<QMenu> menu(grid.createColumnChooserMenu());
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    return texts;
}

} // namespace

class TestMusteriTipi : public QObject {
    Q_OBJECT
private slots:
    void ayarla_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("r1Before");
        // Only columns whose (visible, offered) pair differs between before and after are listed;
        // columns left unchanged are not named.
        QTest::addColumn<QStringList>("changes"); // "grid.COLUMN:shown" or ":removed"
        QTest::addColumn<bool>("musteritus");
        QTest::addColumn<bool>("r1");
        QTest::addColumn<bool>("tabRemoved");

        QStringList miktarlar;
        // 3 grids times 3 quantity columns give 9 entries, and sepet.KALAN makes the tenth, for
        // the salesperson types.
        for (const char *grid : {"stok", "yeniler", "kampanyali"})
            for (const char *col : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"})
                miktarlar
                    << QStringLiteral("%1.%2:shown").arg(QLatin1String(grid), QLatin1String(col));
        miktarlar << QStringLiteral("sepet.KALAN:shown");
        const QStringList kampanyasiz = {
            QStringLiteral("stok.K:removed"), QStringLiteral("stok.KAMPFIYAT:removed"),
            QStringLiteral("yeniler.K:removed"), QStringLiteral("yeniler.KAMPFIYAT:removed")};

        // Types 1 and 2 expect the same result: the quantity columns appear, the customer button
        // shows, and the report item turns on from off.
        QTest::newRow("1 salesperson") << 1 << false << miktarlar << true << true << false;
        QTest::newRow("2 salesperson") << 2 << false << miktarlar << true << true << false;
        // Type 3 starts with the report item on and expects it off, so the row proves the item is
        // hidden and not just left alone.
        QTest::newRow("3 dealer") << 3 << true << QStringList{QStringLiteral("sepet.DURUM:removed")}
                                  << false << false << false;
        // Type 4 takes the campaign columns out of the stock and new-items grids and expects the
        // tab callback exactly once.
        QTest::newRow("4 dealer without campaigns")
            << 4 << true << kampanyasiz << false << false << true;
        // Anything else leaves the design state, raporlarOgesi included.
        for (int tip : {0, 5, -1})
            QTest::newRow(qPrintable(QStringLiteral("%1 unknown").arg(tip)))
                << tip << true << QStringList() << false << true << false;
    }

    // Takes a snapshot before and after one MusteriTipiAyarla call and reduces their difference to
    // sorted "grid.COLUMN:kind" strings.
    void ayarla()
    {
        QFETCH(int, tip);
        QFETCH(bool, r1Before);
        QFETCH(QStringList, changes);
        QFETCH(bool, musteritus);
        QFETCH(bool, r1);
        QFETCH(bool, tabRemoved);

        Pencere w;
        // The data row sets the report item's starting state, so a type that leaves it alone can
        // be told from one that sets it.
        w.raporlarOgesi.setVisible(r1Before);
        const auto before = w.durum();
        MusteriTipiAyarla(tip, w.hedefler());
        const auto after = w.durum();

        QStringList seen;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // A column shown but not offered, or offered but hidden, becomes "half-changed"; no
            // row expects that, so the comparison fails on it.
            if (it.value() == before.value(it.key()))
                continue;
            const auto [visible, offered] = it.value();
            const QString kind = visible && offered     ? QStringLiteral("shown")
                                 : !visible && !offered ? QStringLiteral("removed")
                                                        : QStringLiteral("half-changed");
            seen << it.key() + QLatin1Char(':') + kind;
        }
        // Both lists are sorted, so the order of the data rows does not matter.
        seen.sort();
        changes.sort();
        QCOMPARE(seen, changes);
        // The button has no shown window, so isVisible() would stay false; isHidden() reads the
        // flag that setVisible sets.
        QCOMPARE(!w.musteritus.isHidden(), musteritus);
        QCOMPARE(w.raporlarOgesi.isVisible(), r1);
        QCOMPARE(w.sekmeKaldirma, tabRemoved ? 1 : 0);
    }

    // What the user can pick in the column chooser follows the set-up.
    void kolonSecici()
    {
        // Not passed through MusteriTipiAyarla, so this is the dealer design state.
        Pencere dealer;
        QVERIFY(!secenekler(dealer.stok).contains(QStringLiteral("KALAN")));
        QVERIFY(!secenekler(dealer.sepet).contains(QStringLiteral("Kalan")));

        Pencere satici;
        MusteriTipiAyarla(1, satici.hedefler());
        for (const char *col : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
            QVERIFY(secenekler(satici.stok).contains(QLatin1String(col)));
            QVERIFY(secenekler(satici.kampanyali).contains(QLatin1String(col)));
        }
        QVERIFY(secenekler(satici.sepet).contains(QStringLiteral("Kalan")));

        Pencere tip3;
        MusteriTipiAyarla(3, tip3.hedefler());
        // "Durum" is the basket grid's caption for DURUM, the column type 3 removes in
        // ayarla_data.
        QVERIFY(!secenekler(tip3.sepet).contains(QStringLiteral("Durum")));

        // The campaign price is offered before the type-4 set-up, so the later checks show that
        // the set-up takes it away.
        Pencere tip4;
        QVERIFY(secenekler(tip4.yeniler).contains(QStringLiteral("Kampanyalı Fiyatı")));
        MusteriTipiAyarla(4, tip4.hedefler());
        QVERIFY(!secenekler(tip4.yeniler).contains(QStringLiteral("Kampanyalı Fiyatı")));
        QVERIFY(!secenekler(tip4.yeniler).contains(QStringLiteral("Kampanyalı")));
        QVERIFY(!secenekler(tip4.stok).contains(QStringLiteral("Kampanyalı Fiyat")));
        // The campaign grid itself keeps its columns (its tab is gone).
        QVERIFY(tip4.kampanyali.isColumnVisible(tip4.kampanyali.columnIndex(u"K")));
    }

    // The stock layout at every resize does not bring the campaign price back for type 4, and
    // keeps the salesperson's quantity columns.
    void yerlesimSonrasi()
    {
        Pencere tip4;
        MusteriTipiAyarla(4, tip4.hedefler());
        tip4.stok.resize(1030, 400);
        StokKolonlariAyarla(tip4.stok, 1920);
        QVERIFY(!tip4.stok.isColumnVisible(tip4.stok.columnIndex(u"KAMPFIYAT")));
        QVERIFY(tip4.stok.isColumnVisible(tip4.stok.columnIndex(u"LISTEFIYAT1")));
        // 29 weights less KAMPFIYAT and K: 1000 / 26 = 38.
        QCOMPARE(tip4.stok.columnWidth(tip4.stok.columnIndex(u"DURUM")), 38);

        // Laid out at two widths in turn, so the second layout has to keep what the set-up showed.
        Pencere satici;
        MusteriTipiAyarla(2, satici.hedefler());
        satici.stok.resize(1030, 400);
        StokKolonlariAyarla(satici.stok, 1000);
        StokKolonlariAyarla(satici.stok, 1920);
        QVERIFY(satici.stok.isColumnVisible(satici.stok.columnIndex(u"KAMPFIYAT")));
        QVERIFY(satici.stok.isColumnVisible(satici.stok.columnIndex(u"KALAN")));
    }

    // Parts the window does not have are skipped.
    void eksikHedefler()
    {
        // A default MusteriTipiHedefleri has no grids, button, action or callback; the test passes
        // if no type from 1 to 4 crashes on it.
        for (int tip : {1, 2, 3, 4})
            MusteriTipiAyarla(tip, MusteriTipiHedefleri());
    }
};

// QTEST_MAIN creates the application object that the widgets in Pencere need.
QTEST_MAIN(TestMusteriTipi)
#include "test_musteritipi.moc"
