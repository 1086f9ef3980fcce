// ticker-demo: the bottom ticker of the main window on its own, scrolling a long HTML text with
// colours, a link and a picture. `ticker-demo --seconds N [--grab file.png]` closes itself after
// N seconds, saving a picture of the window first when asked.

#include "feeds/ticker/smoothticker.h"
#include "platform/desktopplatform.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The picture the text asks for as "logo": drawn here so the demo needs no files.
QImage logo()
{
    // A premultiplied image filled transparent, so the corners outside the 28-pixel circle stay
    // empty and only the disc and its letter carry colour.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 28, 28);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("D"));
    return image;
}

// The single item's text in the mini HTML subset: bold, italic, underline, strike, font colour,
// size and background, entities, a link, and an image whose src "logo" the OnImage handler below
// resolves.
const char *const kText =
    "<b>Dorava B2B</b> &bull; <font color=\"#c00000\">Kampanya:</font> fren balatalarında "
    "<font color=green><b>%20 indirim</b></font> &ndash; <img src=\"logo\" hspace=\"6\"/> "
    "Yeni stoklar için <a href=\"https://www.example.com/yeni\"><u><font "
    "color=navy>tıklayın</font></u></a> &bull; <i>Siparişleriniz saat 16:00'ya kadar aynı gün "
    "kargoda</i> &bull; <font size=\"-4\">Fiyatlara KDV dahil değildir</font> &bull; "
    "<s>eski fiyat</s> <font bgcolor=\"#ff8\"> yeni fiyat </font> &copy; 2026";

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The platform is registered before any ticker exists, and the object lives on main's stack
    // until exec returns.
    dorava::DesktopPlatform desktop;
    dorava::setPlatform(&desktop);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Dorava B2B - kayan yazı"));
    auto *layout = new QVBoxLayout(&window);
    auto *caption = new QLabel(QStringLiteral("Bağlantının üzerine gelip tıklayın."), &window);
    layout->addWidget(caption);

    // Owned by the window through its parent, so it is destroyed with the window.
    auto *kayanyazi = new dorava::TSmoothTicker(&window);
    kayanyazi->setFixedHeight(40);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    kayanyazi->setFont(font);
    // The setter takes a percent; 5 replaces the default of 100.
    kayanyazi->SetSpacing(5);
    // Only the uri "logo" gets a picture; any other uri leaves the image as it was handed in.
    kayanyazi->OnImage = [](dorava::TSmoothTicker *, const QString &uri, QImage &image) {
        if (uri == u"logo")
            image = logo();
    };
    // Runs on every wrap and shows the count of finished passes; the caption is captured by
    // pointer, and the window owns both widgets.
    kayanyazi->OnWrap = [caption](dorava::TSmoothTicker *t) {
        caption->setText(QStringLiteral("Tamamlanan tur: %1").arg(t->LoopCount()));
    };
    layout->addWidget(kayanyazi);

    // The items are replaced while the control is inactive. The new item starts as tsText, so
    // SetText and then SetStyle each discard its rendering; it is rendered as HTML only after the
    // style change. Items(0) is the item just added, because Clear left the list empty.
    kayanyazi->SetActive(false);
    kayanyazi->Items().Clear();
    dorava::TTickerItem *item = kayanyazi->Items().Add();
    item->SetText(QString::fromUtf8(kText));
    kayanyazi->Items().Items(0)->SetStyle(dorava::tsHTML);
    kayanyazi->SetActive(true);

    window.resize(900, 90);
    window.show();

    // "--seconds 5 --grab out.png" saves a picture after 5000 ms and then quits. A non-numeric N
    // gives 0, so the timer fires on the first pass of the event loop. "--grab" as the last
    // argument leaves grabFile empty, so nothing is saved.
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--seconds"));
    const int grabAt = args.indexOf(QStringLiteral("--grab"));
    const QString grabFile = grabAt >= 0 && grabAt + 1 < args.size() ? args[grabAt + 1] : QString();
    if (at >= 0 && at + 1 < args.size()) {
        // Captures by reference; window, grabFile and app all outlive the timer because exec
        // returns only after quit.
        QTimer::singleShot(args[at + 1].toInt() * 1000, &app, [&] {
            if (!grabFile.isEmpty())
                window.grab().save(grabFile);
            app.quit();
        });
    }
    return app.exec();
}
