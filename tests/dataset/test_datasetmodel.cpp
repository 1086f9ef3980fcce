// DatasetModel: roles, headers, and how it follows the dataset (checked by
// QAbstractItemModelTester through every kind of change).

#include "dataset/datasetmodel.h"
#include "session/formats.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace dorava;

namespace {

// Fills `rows` rows in one beginFill/endFill pass. STOKNO is 100 + r, FIYAT is 1000 + r * 0.5 and
// TARIH is the start day plus r days. ADI stays null on every row where r % 5 == 4, so with 5 rows
// only row 4 has a null name, which rolesAndHeaders reads back.
void fillStock(LocalDataset &ds, int rows)
{
    ds.beginFill({{QStringLiteral("STOKNO"), FieldType::Integer},
                  {QStringLiteral("ADI"), FieldType::Text, 100},
                  {QStringLiteral("FIYAT"), FieldType::Float},
                  {QStringLiteral("TARIH"), FieldType::Date}},
                 rows);
    for (int r = 0; r < rows; ++r) {
        ds.fillInteger(r, 0, 100 + r);
        // Rows 4, 9, 14 and so on skip the text, and their ADI cell stays null.
        if (r % 5 != 4)
            ds.fillText(r, 1, QStringLiteral("PARÇA %1 ğış").arg(r));
        ds.fillNumber(r, 2, 1000.0 + r * 0.5);
        ds.fillDate(r, 3, QDate(2026, 1, 1).addDays(r));
    }
    ds.endFill();
}

// Counts every change notification a view would receive.
struct ModelSpies {
    // One spy per model notification. Each spy is attached in the constructor, so it records only
    // signals emitted after the ModelSpies object exists.
    QSignalSpy aboutToReset, reset, inserted, removed, changed;
    explicit ModelSpies(QAbstractItemModel *m)
        : aboutToReset(m, &QAbstractItemModel::modelAboutToBeReset),
          reset(m, &QAbstractItemModel::modelReset), inserted(m, &QAbstractItemModel::rowsInserted),
          removed(m, &QAbstractItemModel::rowsRemoved), changed(m, &QAbstractItemModel::dataChanged)
    {}
    // Adds up the fine-grained notifications and leaves resets out. A test that expects a change
    // to arrive only as a reset asserts that this sum is 0.
    int perRow() const { return inserted.count() + removed.count() + changed.count(); }
    void clear()
    {
        aboutToReset.clear();
        reset.clear();
        inserted.clear();
        removed.clear();
        changed.clear();
    }
};

} // namespace

class TestDatasetModel : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test. rolesAndHeaders sets a Turkish default locale, and without this reset
    // that locale would change the display texts of later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void rolesAndHeaders()
    {
        QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
        LocalDataset ds;
        fillStock(ds, 5);
        // A price of 1500 makes grouping visible. Under tr_TR the expected display is "1.500,00",
        // with a dot between groups and a comma before the decimals.
        ds.fillNumber(0, 2, 1500.0);
        // Gives the float column the money format. That is why DisplayRole shows two decimals,
        // while EditRole and RawValueRole still give the plain double 1500.0.
        FloatAlanlariBicimle(ds);
        DatasetModel model(&ds);
        // The tester checks the model's consistency on every signal for as long as it lives.
        // QtTest mode turns any violation into a failure of the running test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ADI"));
        // The vertical header counts from 1, so section 0 reads 1.
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
        // Section 4 is one past the last of the four columns, so no header comes back.
        QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());

        const QModelIndex price = model.index(0, 2);
        QCOMPARE(price.data(Qt::DisplayRole).toString(), QStringLiteral("1.500,00"));
        QCOMPARE(price.data(Qt::EditRole), QVariant(1500.0));
        QCOMPARE(price.data(DatasetModel::RawValueRole), QVariant(1500.0));
        // RawValueRole gives the stored QDate itself; row 2 holds the start day plus two days.
        QCOMPARE(model.index(2, 3).data(DatasetModel::RawValueRole), QVariant(QDate(2026, 1, 3)));
        QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("PARÇA 2 ğış"));

        // Row 4 is the row fillStock left null (4 % 5 == 4). DisplayRole gives an empty string and
        // RawValueRole an invalid QVariant, so only RawValueRole tells a null apart from empty
        // text.
        const QModelIndex nullName = model.index(4, 1);
        QCOMPARE(nullName.data().toString(), QString());
        QVERIFY(!nullName.data(DatasetModel::RawValueRole).isValid());

        // Masks with AlignHorizontal_Mask so that any vertical alignment bits the model adds do
        // not affect the comparison.
        const auto alignment = [&](int column) {
            return Qt::Alignment(model.index(0, column).data(Qt::TextAlignmentRole).toInt()) &
                   Qt::AlignHorizontal_Mask;
        };
        // The numeric columns (integer STOKNO and float FIYAT) are right-aligned; the text and
        // date columns are left-aligned.
        QCOMPARE(alignment(0), Qt::AlignRight);
        QCOMPARE(alignment(2), Qt::AlignRight);
        QCOMPARE(alignment(1), Qt::AlignLeft);
        QCOMPARE(alignment(3), Qt::AlignLeft);
        // The model offers no editing, even on a numeric cell.
        QVERIFY(!(model.flags(price) & Qt::ItemIsEditable));
    }

    // Each setDataset call, including one with nullptr, costs exactly one aboutToReset/reset pair
    // and no per-row signals.
    void setDatasetResetsOnce()
    {
        LocalDataset a, b;
        fillStock(a, 3);
        fillStock(b, 7);
        DatasetModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ModelSpies spies(&model);
        QCOMPARE(model.rowCount(), 0);

        model.setDataset(&a);
        QCOMPARE(spies.reset.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        model.setDataset(&b);
        QCOMPARE(spies.reset.count(), 2);
        QCOMPARE(model.rowCount(), 7);
        model.setDataset(nullptr);
        // Three calls give three aboutToReset signals, matched one-to-one by the resets.
        QCOMPARE(spies.aboutToReset.count(), 3);
        QCOMPARE(spies.reset.count(), 3);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
        QCOMPARE(spies.perRow(), 0);

        // Detached: the dataset's changes do not reach the model.
        spies.clear();
        // Append, write and Empty on the detached dataset must reach the model by no signal at
        // all.
        a.appendRow();
        a.setValue(0, 0, 5);
        a.Empty();
        QCOMPARE(spies.reset.count() + spies.perRow(), 0);
        QCOMPARE(model.dataset(), nullptr);
    }

    void followsDatasetChanges()
    {
        LocalDataset ds;
        fillStock(ds, 4);
        DatasetModel model(&ds);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ModelSpies spies(&model);

        // A single cell write gives one dataChanged that spans the whole row, from column 0 to
        // column 3.
        ds.setValue(2, 1, QStringLiteral("YENİ"));
        QCOMPARE(spies.changed.count(), 1);
        QCOMPARE(spies.changed.at(0).at(0).value<QModelIndex>(), model.index(2, 0));
        QCOMPARE(spies.changed.at(0).at(1).value<QModelIndex>(), model.index(2, 3));

        // Edit buffers the two SetFieldValue writes, and Post publishes them together as a single
        // dataChanged.
        ds.setRecNo(1);
        ds.Edit();
        ds.SetFieldValue(u"FIYAT", 9.5);
        ds.SetFieldValue(u"ADI", QStringLiteral("İKİ"));
        ds.Post();
        QCOMPARE(spies.changed.count(), 2); // one per Post
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("İKİ"));

        // appendRow returns the new row's index, and the second argument of rowsInserted (the
        // first inserted row) must equal it. The new row's cells are null.
        const int row = ds.appendRow();
        QCOMPARE(spies.inserted.count(), 1);
        QCOMPARE(spies.inserted.at(0).at(1).toInt(), row);
        QCOMPARE(model.rowCount(), 5);
        QVERIFY(!model.index(row, 1).data(DatasetModel::RawValueRole).isValid());

        // Removing row 0 shifts every row up one, so the row edited to "İKİ" moves from 1 to 0.
        ds.removeRow(0);
        QCOMPARE(spies.removed.count(), 1);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("İKİ"));

        spies.changed.clear();
        // A format change on column 2 repaints that whole column as one dataChanged, from (0,2) to
        // (3,2), across the four remaining rows.
        ds.setDisplayFormat(2, kMoneyFormat);
        QCOMPARE(spies.changed.count(), 1);
        QCOMPARE(spies.changed.at(0).at(0).value<QModelIndex>(), model.index(0, 2));
        QCOMPARE(spies.changed.at(0).at(1).value<QModelIndex>(), model.index(3, 2));

        QCOMPARE(spies.reset.count(), 0);
        // setFields replaces the columns and drops every row, and the model follows with one
        // reset.
        ds.setFields({{QStringLiteral("TEK"), FieldType::Text, 5}});
        QCOMPARE(spies.reset.count(), 1);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("TEK"));

        LocalDataset decoded;
        fillStock(decoded, 6);
        // assignFrom takes over decoded's fields and rows with one reset. Empty then drops the 6
        // rows but keeps the four columns.
        ds.assignFrom(decoded);
        QCOMPARE(spies.reset.count(), 2);
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.columnCount(), 4);
        ds.Empty();
        QCOMPARE(spies.reset.count(), 3);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 4);
    }

    // However many rows change, an attached model sees one reset, as long as the change comes as a
    // fill or inside DisableControls.
    void bulkFillsCostOneReset()
    {
        LocalDataset ds;
        fillStock(ds, 3);
        DatasetModel model(&ds);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ModelSpies spies(&model);

        // A wholesale fill while attached.
        fillStock(ds, 2000);
        // The 2000-row fill while attached gives one reset and no per-row signals. The last STOKNO
        // is 100 + 1999 = 2099.
        QCOMPARE(spies.reset.count(), 1);
        QCOMPARE(spies.perRow(), 0);
        QCOMPARE(model.rowCount(), 2000);
        QCOMPARE(model.index(1999, 0).data().toString(), QStringLiteral("2099"));

        // Row-by-row changes while the controls are disabled, as a load does.
        spies.clear();
        // While the controls are disabled, 500 appends grow 2000 rows to 2500, and one removal
        // brings that to 2499. No signal goes out until EnableControls.
        ds.DisableControls();
        for (int i = 0; i < 500; ++i) {
            const int row = ds.appendRow();
            ds.setValue(row, 0, row);
        }
        ds.removeRow(0);
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.Edit();
            ds.SetFieldValue(u"FIYAT", 1.0);
            ds.Post();
        }
        FloatAlanlariBicimle(ds);
        QCOMPARE(spies.reset.count(), 0);
        // Until EnableControls, the model keeps reporting the 2000-row shape it was last told
        // about.
        QCOMPARE(model.rowCount(), 2000); // the views still see the old shape
        ds.EnableControls();
        QCOMPARE(spies.reset.count(), 1);
        QCOMPARE(spies.perRow(), 0);
        QCOMPARE(model.rowCount(), 2499);
        // The last appended row took index 2499 when it was added and stored that in STOKNO. The
        // removal of row 0 then shifted it to index 2498.
        QCOMPARE(model.index(2498, 0).data(DatasetModel::RawValueRole), QVariant(2499));
    }

    void detachedLoadOnAWorkerThread()
    {
        // The grid detaches, a worker fills the dataset, the grid attaches again. The dataset
        // keeps its affinity to this thread: nothing is connected to it while the worker runs.
        auto *ds = new LocalDataset;
        fillStock(*ds, 3);
        DatasetModel model(ds);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Detaches before the worker starts, so no model connection exists while the other thread
        // writes.
        model.setDataset(nullptr);
        // The lambda runs on the new thread. DisableControls/EnableControls hold back the fill's
        // notifications until the fill is done.
        QThread *worker = QThread::create([ds] {
            ds->DisableControls();
            fillStock(*ds, 1000);
            FloatAlanlariBicimle(*ds);
            ds->EnableControls();
        });
        worker->start();
        // Waits up to 10 seconds; a worker that does not finish in time fails the test.
        QVERIFY(worker->wait(10000));
        delete worker;
        // The spies are created only now, so they count nothing but the reattach's reset.
        ModelSpies spies(&model);
        model.setDataset(ds);
        QCOMPARE(spies.reset.count(), 1);
        QCOMPARE(model.rowCount(), 1000);
        // The money format set on the worker thread is still on the field after the reattach.
        QCOMPARE(ds->field(2).displayFormat, kMoneyFormat);

        // A dataset freed while attached leaves an empty model, not a dangling one.
        delete ds;
        // The model noticed the deletion on its own: it reports no dataset and no rows or columns.
        QCOMPARE(model.dataset(), nullptr);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }
};

// Generates main with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDatasetModel)
#include "test_datasetmodel.moc"
