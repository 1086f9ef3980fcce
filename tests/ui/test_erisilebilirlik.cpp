// The naming rules every window uses (ui/erisilebilirlik.h), checked the way a screen reader
// meets them through Qt's accessibility API, and the walk that finds what is left unnamed.

#include "grid/datagrid.h"
#include "tests/support/erisimdenetimi.h"
#include "ui/busyindicator.h"
#include "ui/erisilebilirlik.h"
#include "ui/listpage.h"

#include <QAccessibleInterface>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

namespace {

// A control that paints something of its own and has no text of its own.
class Boyali : public QWidget {
public:
    using QWidget::QWidget;
    // A 30x30 hint gives the layout a size to place the widget at, so its red square is actually
    // on screen when the window shows.
    QSize sizeHint() const override { return {30, 30}; }

protected:
    // Fills the whole widget red and sets no text, tooltip or accessible name, which makes it the
    // painted control with no name that the walk below must report.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// A 16x16 solid blue pixmap, given to labels and buttons so they show an image and carry no text.
QPixmap resim()
{
    QPixmap p(16, 16);
    p.fill(Qt::blue);
    return p;
}

// Returns the first member of each Label relation pair, the interface that labels w, and drops the
// relation flag. The interface from queryAccessibleInterface is used directly, so w must be a
// widget Qt can give an interface for.
QList<QAccessibleInterface *> etiketleyenler(QWidget *w)
{
    QList<QAccessibleInterface *> out;
    for (const auto &[iface, relation] :
         QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label))
        out << iface;
    return out;
}

} // namespace

class TestErisilebilirlik : public QObject {
    Q_OBJECT
private slots:
    void captionsBecomeNames_data();
    void captionsBecomeNames();
    void inputNamedByItsCaptionLabel();
    void valueLabelReadsTheValueAndTellsItsChanges();
    void iconsNamedByMeaning();
    void busyIndicatorTellsItsWorkAndBusyState();
    void shortcutShownInTheTooltip();
    void listPageNamesGridAndIndicatorByTitle();
    void walkFindsWhatIsShownButUnnamed();
};

void TestErisilebilirlik::captionsBecomeNames_data()
{
    // Each row pairs a visible caption with the name a screen reader should hear. Leading and
    // trailing blanks and a trailing colon go, a single & shortcut mark is dropped, and a doubled
    // && becomes one literal &.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("blank and colon") << " Kullanıcı Adı:"
                                     << "Kullanıcı Adı";
    QTest::newRow("shortcut mark") << "&Şifre:"
                                   << "Şifre";
    QTest::newRow("literal ampersand") << "Fiyat && İskonto"
                                       << "Fiyat & İskonto";
    QTest::newRow("blanks after the colon") << "Durum Açıklaması:    "
                                            << "Durum Açıklaması";
    QTest::newRow("plain") << "Sepet"
                           << "Sepet";
}

void TestErisilebilirlik::captionsBecomeNames()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    // For example, " Kullanıcı Adı:" loses its leading blank and its colon to give "Kullanıcı
    // Adı"; a caption with none of these marks, such as "Sepet", comes back unchanged.
    QCOMPARE(erisimAdi(caption), name);
}

void TestErisilebilirlik::inputNamedByItsCaptionLabel()
{
    QWidget w;
    auto *caption = new QLabel(QStringLiteral(" &Parola:"), &w);
    auto *input = new QLineEdit(&w);
    auto *other = new QLineEdit(&w);
    auto *row = new QHBoxLayout(&w);
    row->addWidget(caption);
    row->addWidget(input);
    row->addWidget(other);
    // The test expects three results from this call. The input is read by the label's cleaned
    // caption, the label becomes the input's only Label relation, and the label's Alt shortcut
    // moves focus to the input.
    girdiyiAdlandir(input, caption);
    w.show();
    // The window must be active before the key click below can reach the shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // " &Parola:" reads as "Parola", cleaned the same way erisimAdi cleans captions.
    QCOMPARE(okunanAd(input), QStringLiteral("Parola"));
    const auto by = etiketleyenler(input);
    QCOMPARE(by.size(), 1);
    QCOMPARE(by.first()->object(), caption);
    // The caption's shortcut reaches the input.
    other->setFocus();
    // Alt+P matches the &P in the caption. Focus starts on the other input, so ending on the
    // labelled input shows the shortcut moved it, not default focus.
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), input);
}

void TestErisilebilirlik::valueLabelReadsTheValueAndTellsItsChanges()
{
    QWidget w;
    auto *caption = new QLabel(QStringLiteral("Firma: "), &w);
    auto *value = new QLabel(&w);
    auto *row = new QHBoxLayout(&w);
    row->addWidget(caption);
    row->addWidget(value);
    // A fixed name, as the label had before, would hide the value.
    value->setAccessibleName(QStringLiteral("Firma"));
    // The call gets the caption's text and the caption label. Afterwards the value label is read
    // by its current text, has the caption without colon and blank as its description, and is
    // labelled by the caption. The fixed name set just before must not survive this.
    degerEtiketiYap(value, caption->text(), caption);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The recorder starts only now, so setup events are not counted and the single NameChanged
    // below comes from setText.
    ErisimOlaylari olaylar;
    value->setText(QStringLiteral("ÖZTÜRK OTO YEDEK PARÇA"));
    QCOMPARE(okunanAd(value), QStringLiteral("ÖZTÜRK OTO YEDEK PARÇA"));
    QCOMPARE(okunanAciklama(value), QStringLiteral("Firma"));
    QCOMPARE(olaylar.sayi(value, QAccessible::NameChanged), 1);
    QCOMPARE(etiketleyenler(value).value(0)->object(), caption);
    // Nothing shown, nothing unnamed: an empty value is not a blank control.
    value->clear();
    // Once cleared, the value label shows nothing and the caption has text, so the walk must
    // report nothing unnamed.
    QVERIFY(adsizKontroller(&w).isEmpty());
}

void TestErisilebilirlik::iconsNamedByMeaning()
{
    QLabel picture;
    picture.setPixmap(resim());
    // A picture label takes the Graphic role and the given meaning as its name. It had no tooltip,
    // so the meaning also becomes its tooltip.
    simgeyiAdlandir(&picture, QStringLiteral("Stok mevcut"));
    QCOMPARE(okunanRol(&picture), QAccessible::Graphic);
    QCOMPARE(okunanAd(&picture), QStringLiteral("Stok mevcut"));
    QCOMPARE(picture.toolTip(), QStringLiteral("Stok mevcut"));

    QToolButton button;
    button.setIcon(QIcon(resim()));
    button.setToolTip(QStringLiteral("Listeyi temizler"));
    // The button already has a tooltip. Only its accessible name takes the meaning.
    simgeyiAdlandir(&button, QStringLiteral("Temizle"));
    QCOMPARE(okunanAd(&button), QStringLiteral("Temizle"));
    QCOMPARE(button.toolTip(), QStringLiteral("Listeyi temizler")); // its own stays
}

void TestErisilebilirlik::busyIndicatorTellsItsWorkAndBusyState()
{
    QWidget w;
    auto *indicator = new BusyIndicator(&w);
    // Named while it is still hidden. The busy state follows visibility, so the hidden indicator
    // starts out not busy.
    mesgulGostergesiniAdlandir(indicator, QStringLiteral("Stok aranıyor"));
    indicator->setVisible(false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(okunanRol(indicator), QAccessible::Animation);
    QCOMPARE(okunanAd(indicator), QStringLiteral("Stok aranıyor"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(indicator);
    QVERIFY(!iface->state().busy);

    // The recorder starts after setup, so the counts are the StateChanged events from the
    // visibility changes only: one on showing, a second on hiding.
    ErisimOlaylari olaylar;
    indicator->setVisible(true);
    QVERIFY(iface->state().busy);
    QCOMPARE(olaylar.sayi(indicator, QAccessible::StateChanged), 1);
    indicator->setVisible(false);
    QVERIFY(!iface->state().busy);
    QCOMPARE(olaylar.sayi(indicator, QAccessible::StateChanged), 2);
}

void TestErisilebilirlik::shortcutShownInTheTooltip()
{
    QWidget w;
    auto *button = new QToolButton(&w);
    button->setIcon(QIcon(resim()));
    simgeyiAdlandir(button, QStringLiteral("Menü"));
    // For an icon button, the key in parentheses is expected after the accessible name, giving
    // "Menü (F10)".
    kisayolAta(button, QKeySequence(Qt::Key_F10));
    auto *text = new QPushButton(QStringLiteral("&Gönder"), &w);
    kisayolAta(text, QKeySequence(Qt::CTRL | Qt::Key_Return));
    auto *row = new QHBoxLayout(&w);
    row->addWidget(button);
    row->addWidget(text);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QCOMPARE(button->toolTip(), QStringLiteral("Menü (F10)"));
    // Only the prefix is checked, because the text for Ctrl+Return depends on the platform's key
    // names. The prefix "Gönder (" shows that the & mark was removed from the caption.
    QVERIFY(text->toolTip().startsWith(QStringLiteral("Gönder (")));
    QSignalSpy clicked(button, &QToolButton::clicked);
    QTest::keyClick(&w, Qt::Key_F10);
    // The click may arrive after keyClick returns, so the count is polled until it reaches 1.
    QTRY_COMPARE(clicked.count(), 1);
}

void TestErisilebilirlik::listPageNamesGridAndIndicatorByTitle()
{
    // The page title names the grid's view, and the title followed by " yükleniyor" names the busy
    // indicator. setTitle renames both.
    ListPage page(QStringLiteral("Duyurular"));
    QCOMPARE(okunanAd(page.grid()->view()), QStringLiteral("Duyurular"));
    QCOMPARE(okunanAd(page.busyIndicator()), QStringLiteral("Duyurular yükleniyor"));
    page.setTitle(QStringLiteral("Kampanyalı Stoklar"));
    QCOMPARE(okunanAd(page.grid()->view()), QStringLiteral("Kampanyalı Stoklar"));
    QCOMPARE(okunanAd(page.busyIndicator()), QStringLiteral("Kampanyalı Stoklar yükleniyor"));
    // A page's own word for its work survives a new title.
    mesgulGostergesiniAdlandir(page.busyIndicator(), QStringLiteral("Stok aranıyor"));
    page.setTitle(QStringLiteral("Stok Listesi"));
    // An indicator given a name directly keeps it through setTitle, while the name taken from the
    // title was replaced above.
    QCOMPARE(okunanAd(page.busyIndicator()), QStringLiteral("Stok aranıyor"));
}

void TestErisilebilirlik::walkFindsWhatIsShownButUnnamed()
{
    QWidget w;
    w.setWindowTitle(QStringLiteral("Deneme"));
    auto *row = new QHBoxLayout(&w);
    auto *iconButton = new QToolButton(&w);
    // Object names identify each control in the walk's report lines, quoted as 'name', which is
    // what the filters below look for.
    iconButton->setObjectName(QStringLiteral("SpeedButton9"));
    iconButton->setIcon(QIcon(resim()));
    auto *picture = new QLabel(&w);
    picture->setObjectName(QStringLiteral("durumResmi"));
    picture->setPixmap(resim());
    auto *painted = new Boyali(&w);
    painted->setObjectName(QStringLiteral("boyali"));
    auto *emptyLabel = new QLabel(&w); // shows nothing
    auto *hidden = new QToolButton(&w);
    hidden->setVisible(false);
    auto *named = new QPushButton(QStringLiteral("Kapat"), &w);
    auto *panel = new QWidget(&w); // a container: its children carry the names
    auto *panelRow = new QHBoxLayout(panel);
    panelRow->addWidget(new QPushButton(QStringLiteral("Tamam"), panel));
    // Of the seven controls in the row, only three show something with no name: the icon-only tool
    // button, the pixmap label and the painted widget. The empty label shows nothing, the hidden
    // button is not shown, the push button is named by its text, and the panel's child has text.
    for (QWidget *c : {static_cast<QWidget *>(iconButton), static_cast<QWidget *>(picture),
                       static_cast<QWidget *>(painted), static_cast<QWidget *>(emptyLabel),
                       static_cast<QWidget *>(hidden), static_cast<QWidget *>(named), panel})
        row->addWidget(c);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    const QStringList adsiz = adsizKontroller(&w);
    // Each of the three is found exactly once by its quoted object name. On failure, the whole
    // list is printed.
    QCOMPARE(adsiz.size(), 3);
    QVERIFY2(adsiz.filter(QStringLiteral("'SpeedButton9'")).size() == 1,
             qPrintable(adsiz.join('\n')));
    QVERIFY2(adsiz.filter(QStringLiteral("'durumResmi'")).size() == 1,
             qPrintable(adsiz.join('\n')));
    QVERIFY2(adsiz.filter(QStringLiteral("'boyali'")).size() == 1, qPrintable(adsiz.join('\n')));

    simgeyiAdlandir(iconButton, QStringLiteral("Ara"));
    simgeyiAdlandir(picture, QStringLiteral("Yolda"));
    simgeyiAdlandir(painted, QStringLiteral("Uyarı işareti"));
    // With the three named, nothing is left. On failure, the accessibility tree from erisimAgaci
    // is printed.
    QVERIFY2(adsizKontroller(&w).isEmpty(), qPrintable(erisimAgaci(&w)));
}

QTEST_MAIN(TestErisilebilirlik)
#include "test_erisilebilirlik.moc"
