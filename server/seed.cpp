/*
 * Fills an empty store with demo data: delivery and cargo lists, salespeople, dealer accounts,
 * users, a catalogue with drawn pictures, orders, invoices and collections, baskets,
 * announcements, and fixed extra accounts. Every random value comes from one SeedRandom with a
 * fixed seed, drawn one after another. The order of the calls in seedDatabase, and of the draws
 * inside each helper, therefore decides every later value. Parts added after the drawn data, or
 * numbered in ranges of their own, leave what comes before them unchanged. Dates are counted back
 * from the current day, so only they change from run to run.
 */
#include "server/seed.h"

#include "server/money.h"
#include "server/store.h"

#include "session/formats.h"

#include <QBuffer>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <iterator>

namespace dorava::server {

// Runs an xorshift step (shifts 13, 7 and 17) on the 64-bit state. Each call advances the state,
// so any extra or missing draw shifts every later value.
quint64 SeedRandom::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return m_state;
}

// Both ends are included, by taking the value modulo the span plus one: range(1, 4) draws 1, 2, 3
// or 4. A span of one value or less answers lo without drawing, so it does not advance the
// sequence.
int SeedRandom::range(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    return lo + int(next() % quint64(hi - lo + 1));
}

double SeedRandom::real(double lo, double hi)
{
    // Draws one of a million evenly spaced steps from lo up to just under hi: real(0.6, 2.4) can
    // give 0.6 but never 2.4.
    return lo + (hi - lo) * double(next() % 1000000) / 1000000.0;
}

namespace {

// One kind of part: its main group, two names, a base price that each item scales, and its unit.
struct PartKind {
    const char *group;   // main group
    const char *name;    // Turkish description
    const char *english; // other name
    double basePrice;
    const char *unit;
};

// drawItem picks one entry by index. Adding or reordering entries changes which kind every draw
// selects; the sizes come from std::size, so no count needs updating.
const PartKind kParts[] = {
    {"FİLTRE", "YAĞ FİLTRESİ", "OIL FILTER", 185, "ADET"},
    {"FİLTRE", "HAVA FİLTRESİ", "AIR FILTER", 240, "ADET"},
    {"FİLTRE", "YAKIT FİLTRESİ", "FUEL FILTER", 310, "ADET"},
    {"FİLTRE", "POLEN FİLTRESİ", "CABIN FILTER", 210, "ADET"},
    {"FREN", "FREN BALATASI ÖN", "BRAKE PAD SET FRONT", 890, "TAKIM"},
    {"FREN", "FREN BALATASI ARKA", "BRAKE PAD SET REAR", 720, "TAKIM"},
    {"FREN", "FREN DİSKİ ÖN", "BRAKE DISC FRONT", 1450, "ADET"},
    {"FREN", "FREN KAMPANASI", "BRAKE DRUM", 1320, "ADET"},
    {"FREN", "FREN MERKEZİ", "BRAKE MASTER CYLINDER", 2100, "ADET"},
    {"MOTOR", "SİLİNDİR KAPAK CONTASI", "CYLINDER HEAD GASKET", 960, "ADET"},
    {"MOTOR", "TRİGER SETİ", "TIMING BELT KIT", 3250, "SET"},
    {"MOTOR", "DEVİRDAİM POMPASI", "WATER PUMP", 1780, "ADET"},
    {"MOTOR", "BUJİ", "SPARK PLUG", 145, "ADET"},
    {"MOTOR", "ATEŞLEME BOBİNİ", "IGNITION COIL", 1390, "ADET"},
    {"MOTOR", "MOTOR TAKOZU", "ENGINE MOUNT", 880, "ADET"},
    {"MOTOR", "TERMOSTAT", "THERMOSTAT", 540, "ADET"},
    {"SÜSPANSİYON", "AMORTİSÖR ÖN", "SHOCK ABSORBER FRONT", 2350, "ADET"},
    {"SÜSPANSİYON", "AMORTİSÖR ARKA", "SHOCK ABSORBER REAR", 1950, "ADET"},
    {"SÜSPANSİYON", "ROTİL", "BALL JOINT", 420, "ADET"},
    {"SÜSPANSİYON", "ROT BAŞI", "TIE ROD END", 380, "ADET"},
    {"SÜSPANSİYON", "SALINCAK", "CONTROL ARM", 1650, "ADET"},
    {"SÜSPANSİYON", "Z ROT", "STABILIZER LINK", 310, "ADET"},
    {"SÜSPANSİYON", "HELEZON YAY", "COIL SPRING", 1120, "ADET"},
    {"ELEKTRİK", "MARŞ MOTORU", "STARTER MOTOR", 4850, "ADET"},
    {"ELEKTRİK", "ALTERNATÖR", "ALTERNATOR", 6200, "ADET"},
    {"ELEKTRİK", "FAR AMPULÜ H7", "BULB H7", 95, "ADET"},
    {"ELEKTRİK", "STOP LAMBASI", "TAIL LIGHT", 1480, "ADET"},
    {"ELEKTRİK", "CAM KRİKO MOTORU", "WINDOW REGULATOR MOTOR", 1260, "ADET"},
    {"DEBRİYAJ", "DEBRİYAJ SETİ", "CLUTCH KIT", 4350, "SET"},
    {"DEBRİYAJ", "DEBRİYAJ RULMANI", "CLUTCH RELEASE BEARING", 690, "ADET"},
    {"DEBRİYAJ", "AKS KÖRÜĞÜ", "CV BOOT", 260, "ADET"},
    {"DEBRİYAJ", "AKS MİLİ", "DRIVE SHAFT", 3900, "ADET"},
    {"SOĞUTMA", "RADYATÖR", "RADIATOR", 2750, "ADET"},
    {"SOĞUTMA", "KLİMA KOMPRESÖRÜ", "A/C COMPRESSOR", 8900, "ADET"},
    {"SOĞUTMA", "FAN MOTORU", "RADIATOR FAN MOTOR", 1840, "ADET"},
    {"SOĞUTMA", "ANTİFRİZ 1.5 LT", "ANTIFREEZE 1.5 L", 165, "LİTRE"},
    {"KAPORTA", "ÖN TAMPON", "FRONT BUMPER", 2450, "ADET"},
    {"KAPORTA", "YAN AYNA SAĞ", "DOOR MIRROR RIGHT", 1380, "ADET"},
    {"KAPORTA", "YAN AYNA SOL", "DOOR MIRROR LEFT", 1380, "ADET"},
    {"KAPORTA", "SİLECEK SÜPÜRGESİ", "WIPER BLADE", 230, "ADET"},
    {"KAPORTA", "KAPUT MENTEŞESİ", "BONNET HINGE", 340, "ADET"},
};

struct Brand {
    const char *name;
    const char *codePrefix;
};
// Each brand's code prefix starts the manufacturer code that drawItem builds.
const Brand kBrands[] = {
    {"BOSCH", "0 986 "}, {"MANN-FILTER", "W "}, {"VALEO", "8"},     {"SACHS", "3000 "},
    {"TRW", "GDB"},      {"FEBI", "F"},         {"LEMFÖRDER", "L"}, {"MAHLE", "OC "},
    {"NGK", "BKR"},      {"GATES", "K0"},       {"SKF", "VKM "},    {"DELPHI", "LP"},
    {"BREMBO", "P 85 "}, {"ORJİNAL", "OE "},
};

struct Vehicle {
    const char *model;
    // oemNumber reads only the first character of oemStyle; any letter other than R, F, V or T
    // falls to the digits form.
    const char *oemStyle; // R: Renault, F: Fiat, V: VW group, T: Toyota/Japanese, D: digits
};
const Vehicle kVehicles[] = {
    {"RENAULT CLIO IV 1.5 DCI", "R"},   {"RENAULT MEGANE III", "R"},
    {"DACIA DUSTER 1.5 DCI", "R"},      {"FIAT EGEA 1.3 MJT", "F"},
    {"FIAT DOBLO 1.6 MJT", "F"},        {"TOFAŞ ŞAHİN 1.6", "F"},
    {"VW PASSAT B8 2.0 TDI", "V"},      {"VW GOLF VII 1.6 TDI", "V"},
    {"SKODA OCTAVIA III", "V"},         {"TOYOTA COROLLA 1.6", "T"},
    {"HONDA CIVIC 1.6 I-VTEC", "T"},    {"HYUNDAI I20 1.4", "T"},
    {"FORD FOCUS III 1.6 TDCI", "D"},   {"FORD TRANSIT CUSTOM 2.2", "D"},
    {"OPEL ASTRA J 1.6", "D"},          {"PEUGEOT 301 1.6 HDI", "D"},
    {"MERCEDES SPRINTER 313 CDI", "D"},
};

// insertAccount and insertCardReceipt index this list by carino modulo its thirty entries, so
// accounts 30 apart share a surname.
const char *const kSurnames[] = {
    "ÖZKAN",  "YILDIZ",  "KAYA",   "DEMİR", "ŞAHİN",   "ÇELİK", "YILMAZ", "AYDIN",
    "ÖZTÜRK", "ARSLAN",  "DOĞAN",  "KILIÇ", "ASLAN",   "ÇETİN", "KARA",   "KOÇ",
    "KURT",   "ÖZDEMİR", "ŞİMŞEK", "POLAT", "ERDOĞAN", "GÜNEŞ", "AKTAŞ",  "TEKİN",
    "BULUT",  "KESKİN",  "ÜNAL",   "GÜLER", "ACAR",    "TUNÇ",
};
const char *const kTradeWords[] = {
    "OTO YEDEK PARÇA LTD. ŞTİ.",  "OTOMOTİV SAN. VE TİC. A.Ş.", "OTO MARKET",
    "YEDEK PARÇA TİC. LTD. ŞTİ.", "OTO SERVİS VE YEDEK PARÇA",  "KARDEŞLER OTOMOTİV",
};
struct City {
    const char *il;
    const char *ilce;
    const char *phone;
    const char *taxOffice;
};
const City kCities[] = {
    {"İSTANBUL", "İKİTELLİ", "0212", "İKİTELLİ V.D."},
    {"ANKARA", "SİTELER", "0312", "OSTİM V.D."},
    {"İZMİR", "BORNOVA", "0232", "BORNOVA V.D."},
    {"BURSA", "NİLÜFER", "0224", "NİLÜFER V.D."},
    {"KONYA", "SELÇUKLU", "0332", "SELÇUK V.D."},
    {"ADANA", "SEYHAN", "0322", "SEYHAN V.D."},
    {"KAYSERİ", "MELİKGAZİ", "0352", "ERCİYES V.D."},
    {"GAZİANTEP", "ŞEHİTKAMİL", "0342", "ŞEHİTKAMİL V.D."},
    {"ESKİŞEHİR", "ODUNPAZARI", "0222", "ANADOLU V.D."},
    {"SAMSUN", "İLKADIM", "0362", "19 MAYIS V.D."},
};
const char *const kStreets[] = {"ATATÜRK CAD.",       "SANAYİ SİTESİ 4. BLOK",
                                "CUMHURİYET BULVARI", "OTOCULAR ÇARŞISI",
                                "İSTASYON CAD.",      "YENİ SANAYİ 12. SOKAK"};
const char *const kFirstNames[] = {"MURAT",  "HASAN", "ALİ",   "MUSTAFA", "EMRE",   "SERKAN",
                                   "ZEYNEP", "ELİF",  "OSMAN", "İBRAHİM", "GÖKHAN", "SİBEL"};

QString dayText(int daysAgo, int hour, int minute)
{
    // Gives today's date minus daysAgo at the given time, as text that sorts in date order; a
    // negative daysAgo lies in the future.
    const QDateTime dt(QDate::currentDate().addDays(-daysAgo), QTime(hour, minute));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Builds n decimal digits with one draw each, leading zeros included.
QString digits(SeedRandom &r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + r.range(0, 9));
    return s;
}

// Builds n capital letters A..Z with one draw each.
QString letters(SeedRandom &r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'A' + r.range(0, 25));
    return s;
}

// Example: style "T" gives five digits, a dash, three letters and two digits.
QString oemNumber(SeedRandom &r, const char *style)
{
    switch (style[0]) {
    case 'R':
        return QStringLiteral("77%1 %2 %3").arg(digits(r, 2), digits(r, 3), digits(r, 3));
    case 'F':
        return QStringLiteral("5%1 %2 %3").arg(digits(r, 1), digits(r, 3), digits(r, 3));
    case 'V':
        return QStringLiteral("%1%2%3 %4 %5 %6")
            .arg(digits(r, 1), letters(r, 1), digits(r, 1), digits(r, 3), digits(r, 3),
                 letters(r, 2));
    case 'T':
        return QStringLiteral("%1-%2%3").arg(digits(r, 5), letters(r, 3), digits(r, 2));
    default:
        return QStringLiteral("%1 %2 %3").arg(digits(r, 4), digits(r, 3), digits(r, 3));
    }
}

// Rounds to cents through a 64-bit integer: 444.444 becomes 444.44.
double price2(double x)
{
    return double(qRound64(x * 100)) / 100.0;
}

struct ItemRow {
    int stokno;
    QString barkod, adi;
    double fiyat, kdv;
};

// stokno must name an existing item, because the result of q.next() is not checked. The callers
// draw from 1..items or use fixed numbers 1..10.
ItemRow itemRow(const Store &store, int stokno)
{
    QSqlQuery q = store.exec(QStringLiteral("SELECT barkod, adi, fiyat, kdv FROM stok WHERE "
                                            "stokno=?"),
                             {stokno});
    q.next();
    return {stokno, q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
            q.value(3).toDouble()};
}

// Order and document lines pick items from the seeded catalogue.
ItemRow pickItem(const Store &store, SeedRandom &r, int items)
{
    // Draws once, evenly over 1..items, so the catalogue must already be seeded.
    return itemRow(store, r.range(1, items));
}

// One catalogue item as drawn from the sequence. drawItem makes its draws in a fixed order:
// changing it changes every item after it, and everything seeded after the catalogue.
struct CatalogueItem {
    int stokno = 0;
    const PartKind *part = nullptr;
    const Brand *brand = nullptr;
    const Vehicle *vehicle = nullptr;
    QString barkod, adi;
    // Holds up to four OEM numbers; slots past the drawn count stay empty.
    QString oem[4];
    QString finish, uretici, ozel, barkodNo;
    double fiyat = 0, kamp = 0, kalan = 0, verilenSiparis = 0;
    int durum = 0;
    bool yeni = false;
};

CatalogueItem drawItem(SeedRandom &r, int stokno)
{
    CatalogueItem it;
    it.stokno = stokno;
    // The draws below run in a fixed order of statements: part, brand and vehicle first, then
    // codes, price, campaign, status and stock.
    it.part = &kParts[r.range(0, int(std::size(kParts)) - 1)];
    it.brand = &kBrands[r.range(0, int(std::size(kBrands)) - 1)];
    it.vehicle = &kVehicles[r.range(0, int(std::size(kVehicles)) - 1)];
    it.adi =
        QString::fromUtf8(it.part->name) + QLatin1Char(' ') + QString::fromUtf8(it.vehicle->model);
    // The barcode uses no draw: stokno 42 gives "DRV-000042".
    it.barkod = QStringLiteral("DRV-%1").arg(stokno, 6, 10, QLatin1Char('0'));
    const int oemCount = r.range(1, 4);
    for (int i = 0; i < oemCount; ++i)
        it.oem[i] = oemNumber(r, it.vehicle->oemStyle);
    it.finish = QStringLiteral("%1 %2 %3").arg(r.range(1, 2)).arg(digits(r, 3), digits(r, 3));
    it.uretici =
        QString::fromUtf8(it.brand->codePrefix) + digits(r, 3) + QLatin1Char(' ') + digits(r, 3);
    // The list price is the kind's base price times 0.6 up to under 2.4, in cents: a base of 185
    // gives 111.00 up to just under 444.
    it.fiyat = price2(it.part->basePrice * r.real(0.6, 2.4));
    // A campaign price is 70 to under 88 percent of the list price. Without a campaign, kamp stays
    // 0, which addStockRow and pricedItem read as having no campaign.
    const bool campaign = r.chance(6);
    it.kamp = campaign ? price2(it.fiyat * r.real(0.70, 0.88)) : 0.0;
    // A roll of 1..62 gives status 1, 63..72 status 0, 73..80 status 2, 81..88 status 3, 89..94
    // status 5, and 95..100 status 4.
    const int roll = r.range(1, 100);
    it.durum = roll <= 62   ? 1
               : roll <= 72 ? 0
               : roll <= 80 ? 2
               : roll <= 88 ? 3
               : roll <= 94 ? 5
                            : 4;
    it.yeni = r.chance(4);
    // Only status 1 items have stock, from 1 to 240.
    it.kalan = it.durum == 1 ? r.range(1, 240) : 0;
    it.ozel = QString(QChar(u'A' + r.range(0, 2)));
    it.barkodNo = QStringLiteral("869%1").arg(digits(r, 10));
    // The first draw decides, one time in four, whether a second draw sets a quantity of 1 to 50.
    // The second draw is made only in that case.
    it.verilenSiparis = double(r.range(0, 3) == 0 ? r.range(1, 50) : 0);
    return it;
}

// The item's row of the stok table, with its two search columns.
QVariantList itemColumns(const CatalogueItem &it)
{
    const QString english = QString::fromUtf8(it.part->english);
    const QString marka = QString::fromUtf8(it.brand->name);
    // Joins all searchable text of the item into one string, which foldForSearch turns into the
    // ara column; empty OEM slots only add spaces.
    const QString all = QStringList{it.barkod, it.adi,    english,   it.oem[0],  it.oem[1],
                                    it.oem[2], it.oem[3], it.finish, it.uretici, marka}
                            .join(QLatin1Char(' '));
    // Gives 28 values in the column order of seedCatalogue's INSERT. oemno repeats the first OEM
    // number, and kdv is 20 for every item.
    return {it.stokno,
            it.barkod,
            it.adi,
            english,
            it.oem[0],
            it.oem[1],
            it.oem[2],
            it.oem[3],
            it.oem[0],
            it.finish,
            it.uretici,
            marka,
            QString::fromUtf8(it.vehicle->model),
            QString::fromUtf8(it.part->group),
            it.ozel,
            QString::fromUtf8(it.part->unit),
            it.barkodNo,
            QStringLiteral("DP-%1").arg(it.stokno % 997),
            QStringLiteral("P-%1").arg(it.stokno % 311),
            20.0,
            it.fiyat,
            it.kamp,
            it.durum,
            it.yeni ? 1 : 0,
            it.kalan,
            it.verilenSiparis,
            foldForSearch(all),
            QStringList{codeForSearch(it.barkod), codeForSearch(it.oem[0]),
                        codeForSearch(it.oem[1]), codeForSearch(it.oem[2]),
                        codeForSearch(it.oem[3]), codeForSearch(it.finish),
                        codeForSearch(it.uretici)}
                .join(QLatin1Char(' '))};
}

// The last two items share an OEM number (one part sold under two brands), so that a code can
// name more than one item, as real catalogues have it.
void shareLastOemNumber(const Store &store, int items)
{
    // With fewer than two items, there is no pair to share the number.
    if (items < 2)
        return;
    const QString oem = QStringLiteral("04152-YZZA1");
    // The number goes into oem4 and is also appended to both search columns, folded and in code
    // form, so that a search for it finds both items.
    store.exec(QStringLiteral("UPDATE stok SET oem4=?, ara=ara || ' ' || ?,"
                              " arakod=arakod || ' ' || ? WHERE stokno IN (?, ?)"),
               {oem, foldForSearch(oem), codeForSearch(oem), items - 1, items});
}

void seedCatalogue(const Store &store, SeedRandom &r, int items)
{
    // Both statements are prepared once and bound again for each item. addBindValue appends in
    // order, so the values must match the placeholders one for one.
    QSqlQuery ins(store.db());
    ins.prepare(QStringLiteral(
        "INSERT INTO stok(stokno, barkod, adi, digeradi, oem1, oem2, oem3, oem4, oemno, finishkod,"
        " ureticikodu, marka, model, anagrup, ozelkod, birim, barkodno, dpkod, pkod, kdv, fiyat,"
        " kampfiyat, durum, yeni, kalan, verilensiparis, ara, arakod)"
        " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    QSqlQuery pic(store.db());
    pic.prepare(QStringLiteral("INSERT INTO resim(stokno, jpeg) VALUES(?,?)"));
    for (int stokno = 1; stokno <= items; ++stokno) {
        const CatalogueItem item = drawItem(r, stokno);
        for (const QVariant &v : itemColumns(item))
            ins.addBindValue(v);
        // Any failed insert stops the whole seed with OpError.
        if (!ins.exec())
            throw OpError(QStringLiteral("Katalog yazılamadı"));
        // Some items have a picture; the first few always do, so a demo finds one quickly.
        if (stokno <= 20 || r.chance(7)) {
            // Because the condition short-circuits, items 1..20 make no chance draw; each later
            // item makes one.
            pic.addBindValue(stokno);
            // The hue steps by 37 degrees per item and wraps at 360: item 10 gets 10, item 11 gets
            // 47.
            pic.addBindValue(renderItemPicture(QString::fromUtf8(item.part->name), item.barkod,
                                               (stokno * 37) % 360));
            if (!pic.exec())
                throw OpError(QStringLiteral("Resim yazılamadı"));
        }
    }
    // Runs after the loop, once both of the last items exist.
    shareLastOemNumber(store, items);
}

void seedSalespeople(const Store &store)
{
    // Four salespeople, numbered 1..4 in this order; insertAccount assigns accounts to them in
    // turn.
    const char *const salespeople[][3] = {
        {"AHMET YILMAZ", "0532 411 22 33", "ahmet.yilmaz@dorava-demo.com.tr"},
        {"MEHMET KAYA", "0533 512 44 55", "mehmet.kaya@dorava-demo.com.tr"},
        {"AYŞE DEMİR", "0535 613 66 77", "ayse.demir@dorava-demo.com.tr"},
        {"FATMA ÇELİK", "0542 714 88 99", "fatma.celik@dorava-demo.com.tr"},
    };
    for (int i = 0; i < 4; ++i)
        store.exec(QStringLiteral("INSERT INTO satici VALUES(?,?,?,?)"),
                   {i + 1, QString::fromUtf8(salespeople[i][0]),
                    QString::fromUtf8(salespeople[i][1]), QString::fromUtf8(salespeople[i][2])});
}

// One dealer account with its card. The values are drawn in the order of the columns (the draws
// inside the list below included): keep it, or every later account and item changes.
void insertAccount(const Store &store, SeedRandom &r, int carino)
{
    const int nSur = int(std::size(kSurnames));
    // The surname comes from carino, not from a draw, so it takes nothing from the sequence.
    const QString surname = QString::fromUtf8(kSurnames[(carino - 1) % nSur]);
    const QString name =
        surname + QLatin1Char(' ') +
        QString::fromUtf8(kTradeWords[r.range(0, int(std::size(kTradeWords)) - 1)]);
    const City &city = kCities[r.range(0, int(std::size(kCities)) - 1)];
    // The code joins the city's area code without its leading zero and the padded carino: area
    // "0312" and carino 7 give "120.312.0007".
    const QString kod = QStringLiteral("120.%1.%2")
                            .arg(QString::fromUtf8(city.phone).mid(1, 3))
                            .arg(carino, 4, 10, QLatin1Char('0'));
    const QString yetkili =
        QString::fromUtf8(kFirstNames[r.range(0, int(std::size(kFirstNames)) - 1)]) +
        QLatin1Char(' ') + surname;
    // Discounts come from fixed steps: ind1 is 20 to 35 in steps of 5, ind2 is 0, 5 or 10, ind3 is
    // 3 or 0, and ind4 is always 0.
    const double ind1 = QList<double>{20, 25, 30, 35}[r.range(0, 3)];
    const double ind2 = QList<double>{0, 5, 10}[r.range(0, 2)];
    const double ind3 = r.chance(30) ? 3 : 0;
    // The mail name is the folded, lowercased surname, so accounts that share a surname share the
    // address.
    const QString mail = QStringLiteral("info@%1oto.com.tr").arg(foldForSearch(surname).toLower());
    const int nStreet = int(std::size(kStreets));
    // The elements of a braced list are evaluated left to right, so the draws inside it keep their
    // place in the sequence. The salesperson cycles 1..4 by carino, so account 5 goes to
    // salesperson 1 again.
    store.exec(QStringLiteral(
                   "INSERT INTO cari(carino, carikod, cariadi, ara, yetkili, ozelkod, anagrup,"
                   " altgrup, kod1, kod2, kod3, kod4, kod5, adres1, adres2, ilce, il,"
                   " vergidairesi, vergino, tel1, tel2, fax1, fax2, gsm, email, ind1, ind2,"
                   " ind3, ind4, vade, vadekontrolgun, vadekontrolay, saticino, devir)"
                   " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {carino,
                kod,
                name,
                foldForSearch(name + QLatin1Char(' ') + kod + QLatin1Char(' ') +
                              QString::fromUtf8(city.il) + QLatin1Char(' ') + yetkili),
                yetkili,
                QStringLiteral("BAYİ-%1").arg(QChar(u'A' + r.range(0, 2))),
                QStringLiteral("YEDEK PARÇA"),
                QString::fromUtf8(city.il),
                QStringLiteral("BÖLGE %1").arg(r.range(1, 5)),
                QStringLiteral("ANLAŞMALI"),
                QString(),
                QString(),
                QString(),
                QString(QString::fromUtf8(kStreets[r.range(0, nStreet - 1)]) +
                        QStringLiteral(" NO:%1").arg(r.range(1, 180))),
                QStringLiteral("%1 MAH.").arg(QString::fromUtf8(city.ilce)),
                QString::fromUtf8(city.ilce),
                QString::fromUtf8(city.il),
                QString::fromUtf8(city.taxOffice),
                digits(r, 10),
                QStringLiteral("%1 %2 %3 %4")
                    .arg(QString::fromUtf8(city.phone), digits(r, 3), digits(r, 2), digits(r, 2)),
                QString(),
                QStringLiteral("%1 %2 %3 %4")
                    .arg(QString::fromUtf8(city.phone), digits(r, 3), digits(r, 2), digits(r, 2)),
                QString(),
                QStringLiteral("05%1 %2 %3 %4")
                    .arg(digits(r, 2), digits(r, 3), digits(r, 2), digits(r, 2)),
                mail,
                ind1,
                ind2,
                ind3,
                0.0,
                QList<int>{30, 45, 60, 90}[r.range(0, 3)],
                15,
                1,
                ((carino - 1) % 4) + 1,
                price2(r.real(2000, 40000))});
}

// Users of the four customer types, each on a computer of its own.
void seedUsers(const Store &store)
{
    struct User {
        const char *machine, *name, *password;
        int type, aktif, carino, saticino;
    };
    // Five users: type 3 on account 1, a type 1 salesperson of saticino 1, a type 2 user, type 4
    // on account 2, and an inactive type 3 (aktif 0) on account 3.
    const User users[] = {
        {"DEMO-PC-0001", "DEMO", "1234", 3, 1, 1, 1},
        {"SATICI-PC-0001", "SATICI", "1234", 1, 1, 0, 1},
        {"MUDUR-PC-0001", "MUDUR", "1234", 2, 1, 0, 2},
        {"BAYI4-PC-0001", "BAYI4", "1234", 4, 1, 2, 2},
        {"PASIF-PC-0001", "PASIF", "1234", 3, 0, 3, 3},
    };
    // sirano numbers the users from 1, and the bilgisayar row ties each machine name to its user.
    int sirano = 1;
    for (const User &u : users) {
        store.exec(
            QStringLiteral("INSERT INTO kullanici VALUES(?,?,?,?,?,?,?,?)"),
            {sirano, QString::fromUtf8(u.name), QString::fromUtf8(u.password),
             QString(QString::fromUtf8(u.name).toLower() + QStringLiteral("@dorava-demo.com.tr")),
             u.type, u.aktif, u.carino, u.saticino});
        store.exec(QStringLiteral("INSERT INTO bilgisayar VALUES(?,?)"),
                   {QString::fromUtf8(u.machine), sirano});
        ++sirano;
    }
}

void seedPeople(const Store &store, SeedRandom &r, int accounts)
{
    // Salespeople come first, so saticino 1..4 exist before any account names them; users follow
    // the accounts they refer to.
    seedSalespeople(store);
    for (int carino = 1; carino <= accounts; ++carino)
        insertAccount(store, r, carino);
    seedUsers(store);
}

void seedLists(const Store &store)
{
    // Ids 1..3, the range that seedOrders draws teslimid and kargoturid from.
    const char *const teslim[] = {"Depodan Teslim", "Kargo ile Gönderim", "Servis Aracıyla Teslim"};
    for (int i = 0; i < 3; ++i)
        store.exec(QStringLiteral("INSERT INTO teslim VALUES(?,?)"),
                   {i + 1, QString::fromUtf8(teslim[i])});
    const char *const tur[] = {"Alıcı Ödemeli", "Gönderici Ödemeli", "Anlaşmalı Kargo"};
    for (int i = 0; i < 3; ++i)
        store.exec(QStringLiteral("INSERT INTO kargotur VALUES(?,?)"),
                   {i + 1, QString::fromUtf8(tur[i])});
    struct Firm {
        int tur;
        const char *name, *warning;
    };
    // tur links each firm to one of the three cargo types; an empty warning is stored as an empty
    // string.
    const Firm firms[] = {
        {1, "YURTİÇİ KARGO", "Saat 17:00'ye kadar verilen siparişler aynı gün kargoya verilir."},
        {1, "ARAS KARGO", "Büyük hacimli parçalarda desi ücreti alıcıya aittir."},
        {1, "MNG KARGO", ""},
        {2, "YURTİÇİ KARGO",
         "Gönderici ödemeli gönderimlerde 2.500 TL altı siparişlere kargo "
         "ücreti yansıtılır."},
        {2, "SÜRAT KARGO", ""},
        {3, "DORAVA LOJİSTİK", "Anlaşmalı bölgelerde ertesi gün teslim."},
        {3, "HOROZ LOJİSTİK", "Palet gönderimleri için önceden bilgi veriniz."},
    };
    // Firms are numbered 1..7, the range that seedOrders draws kargofirmaid from.
    int sirano = 1;
    for (const Firm &f : firms)
        store.exec(QStringLiteral("INSERT INTO kargofirma VALUES(?,?,?,?)"),
                   {sirano++, f.tur, QString::fromUtf8(f.name), QString::fromUtf8(f.warning)});
}

void insertOrderLine(const Store &store, int idno, const ItemRow &item, double miktar,
                     const double (&ind)[4], double teslim)
{
    // The amounts come from lineAmounts. iptal is 0 and ilkfiyat equals birimfiyat on every line
    // seeded here.
    const LineAmounts a = lineAmounts(miktar, item.fiyat, ind, item.kdv);
    store.exec(
        QStringLiteral(
            "INSERT INTO siparissatir(idno, stokno, barkod, stokadi, miktar, teslimedilen,"
            " iptal, ilkfiyat, birimfiyat, ind1, ind2, ind3, ind4, kdv, tutar, indirimtutar,"
            " netbirimfiyat, nettutar, vergitutari) VALUES(?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {idno, item.stokno, item.barkod, item.adi, miktar, teslim, item.fiyat, item.fiyat, ind[0],
         ind[1], ind[2], ind[3], item.kdv, a.tutar, a.indirimTutar, a.netBirimFiyat, a.netTutar,
         a.vergiTutari});
}

// The salesperson's note of an order. The demo dealer always has one order with a note of two
// lines and one whose note is blanks only (which the order window leaves out), whatever the
// random sequence gives.
QString saticiNotu(int carino, int order, bool notlu)
{
    // The demo dealer's first two orders get fixed notes; any other order gets a note only when
    // notlu is set.
    if (carino == 1 && order == 0)
        return QStringLiteral("Fiyatlar kampanya dönemine göredir.\nSevkiyattan önce aranacak.");
    if (carino == 1 && order == 1)
        return QStringLiteral("   ");
    return notlu ? QStringLiteral("Bayiye vade farkı uygulanmayacak.") : QString();
}

// The numbers the next invoice, collection and online payment get; they run on from one account
// to the next.
struct DocumentNumbers {
    // These ranges stay clear of the fixed numbers. At most 20 accounts with six invoices each end
    // at 100120, below 199001 and 299001. At most 100 collections end at 500100, below 599001 and
    // 699001.
    int fatura = 100001;
    int tahsilat = 500001;
    int sanalpos = 9001;
};

// What an account's documents take from its card.
struct AccountTerms {
    double ind[4];
    int saticino;
};

// Like itemRow, this expects the account row to exist; insertAccount wrote it earlier.
AccountTerms accountTerms(const Store &store, int carino)
{
    QSqlQuery c = store.exec(
        QStringLiteral("SELECT ind1, ind2, ind3, ind4, saticino FROM cari WHERE carino=?"),
        {carino});
    c.next();
    return {{c.value(0).toDouble(), c.value(1).toDouble(), c.value(2).toDouble(),
             c.value(3).toDouble()},
            c.value(4).toInt()};
}

// Orders in every status, older ones further along.
void seedOrders(const Store &store, SeedRandom &r, int items, int carino, const double (&ind)[4])
{
    const char *const notes[] = {"Acil gönderim rica ederiz.", "Faturayı şirket adına kesiniz.", "",
                                 "Eksik parçaları sonraki sevkiyatla gönderebilirsiniz.", ""};
    const char *const ourNotes[] = {"Siparişiniz depoya iletildi.", "",
                                    "Bir kalem tedarik sürecindedir.", "Sevkiyat planlandı."};
    // verenid is 1 for the demo dealer's orders and 2 for all others, the same values seedBaskets
    // uses.
    const int placer = carino == 1 ? 1 : 2;
    const int orders = r.range(5, 8);
    for (int o = 0; o < orders; ++o) {
        // The status cycles through 2..7 with the order index and the account: account 1 starts at
        // 3 and account 2 at 4. An account with six or more orders has every status.
        const int status = 2 + (o + carino) % 6;
        // Status 2 orders lie 20..40 days back and status 7 orders 0..20 days back; each status
        // step moves the base by 4 days.
        const int daysAgo = (7 - status) * 4 + r.range(0, 20);
        // saticiNotu's chance draw is made for every order, even when a fixed note wins, so the
        // sequence does not depend on which note is used.
        store.exec(QStringLiteral("INSERT INTO siparis(carino, tarih, teslimid, kargoturid,"
                                  " kargofirmaid, aciklama, verenid, durum, bizimmesaj,"
                                  " saticinotu) VALUES(?,?,?,?,?,?,?,?,?,?)"),
                   {carino, dayText(daysAgo, r.range(8, 18), r.range(0, 59)), r.range(1, 3),
                    r.range(1, 3), r.range(1, 7), QString::fromUtf8(notes[r.range(0, 4)]), placer,
                    status, QString::fromUtf8(ourNotes[r.range(0, 3)]),
                    saticiNotu(carino, o, r.chance(30))});
        // last_insert_rowid is the id that SQLite gave the order just inserted on this connection;
        // it becomes the idno of the order's lines.
        const int idno = store.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        const int lines = r.range(2, 6);
        for (int l = 0; l < lines; ++l) {
            const ItemRow item = pickItem(store, r, items);
            const double miktar = r.range(1, 12);
            double teslim = 0;
            // Shipped orders (status 7) are delivered in full or short by at least one. Status 5
            // orders have anywhere from none to all delivered, and other statuses have none.
            if (status == 7)
                teslim = r.chance(75) ? miktar : double(r.range(0, int(miktar) - 1));
            else if (status == 5)
                teslim = double(r.range(0, int(miktar)));
            insertOrderLine(store, idno, item, miktar, ind, teslim);
        }
    }
}

// One stock line of an invoice; answers what it adds to the invoice's total (VAT included).
double insertInvoiceLine(const Store &store, int faturaId, const ItemRow &item, double miktar,
                         const double (&ind)[4])
{
    const LineAmounts a = lineAmounts(miktar, item.fiyat, ind, item.kdv);
    // VAT is rounded per line, and the answer is net plus VAT: net 1000 at kdv 20 answers 1200.
    const double vergi = Yuvarla(a.netTutar * item.kdv / 100);
    // Only ind1 and ind2 are stored; ind3 and ind4 enter the amounts but have no column here.
    store.exec(QStringLiteral("INSERT INTO faturasatir(idno, stokno, miktar, birimfiyat,"
                              " ind1, ind2, kdv, tutar, indirimtutar, nettutar, vergi)"
                              " VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
               {faturaId, item.stokno, miktar, item.fiyat, ind[0], ind[1], item.kdv, a.tutar,
                a.indirimTutar, a.netTutar, vergi});
    return a.netTutar + vergi;
}

// Invoices with lines; their totals are summed from the lines when asked for.
void seedInvoices(const Store &store, SeedRandom &r, int items, int carino,
                  const AccountTerms &terms, int &faturaId)
{
    const int invoices = r.range(3, 6);
    for (int f = 0; f < invoices; ++f) {
        // A return invoice has one line and a fixed description, and kBalanceSql subtracts it from
        // the balance.
        const bool iade = r.chance(12);
        const int daysAgo = r.range(3, 150);
        // The document and dispatch numbers are derived from faturaId, so they stay unique as long
        // as faturaId does.
        store.exec(QStringLiteral("INSERT INTO fatura VALUES(?,?,?,?,?,?,?,?,?,?)"),
                   {faturaId, carino, dayText(daysAgo, r.range(9, 17), r.range(0, 59)),
                    QStringLiteral("DRV%1").arg(2026000000 + faturaId),
                    iade ? QStringLiteral("İade Faturası") : QStringLiteral("Satış Faturası"),
                    terms.saticino, QList<int>{30, 45, 60}[r.range(0, 2)],
                    QStringLiteral("IRS%1").arg(800000 + faturaId), 0,
                    iade ? QStringLiteral("Hasarlı ürün iadesi") : QString()});
        const int lines = iade ? 1 : r.range(3, 8);
        for (int l = 0; l < lines; ++l) {
            const ItemRow item = pickItem(store, r, items);
            const double miktar = r.range(1, 10);
            // Drawn invoices use only the account's first two discounts.
            const double lineInd[4] = {terms.ind[0], terms.ind[1], 0, 0};
            insertInvoiceLine(store, faturaId, item, miktar, lineInd);
        }
        // faturaId is the caller's counter, so the next account's invoices continue the numbering.
        ++faturaId;
    }
}

// The receipt of an online card payment.
void insertCardReceipt(const Store &store, SeedRandom &r, int carino, int sanalpos, int tahsilatId,
                       const QString &tarih, double tutar)
{
    const char *const banks[] = {"Ziraat Bankası", "İş Bankası", "Garanti BBVA", "Yapı Kredi",
                                 "Akbank"};
    // The card number is stored masked, with only its first and last four digits drawn. The payer
    // carries the account's surname.
    store.exec(QStringLiteral("INSERT INTO sanalpos VALUES(?,?,?,?,?,?,?,?,?)"),
               {sanalpos, tahsilatId,
                QString(QString::fromUtf8(kFirstNames[r.range(0, 11)]) + QLatin1Char(' ') +
                        QString::fromUtf8(kSurnames[(carino - 1) % 30])),
                QStringLiteral("%1 **** **** %2").arg(digits(r, 4), digits(r, 4)),
                QString::fromUtf8(banks[r.range(0, 4)]), r.range(1, 3) == 1 ? 1 : 3, digits(r, 6),
                tarih, tutar});
}

// Collections: cash, cheque, transfer and online card payments with receipts.
void seedCollections(const Store &store, SeedRandom &r, int carino, DocumentNumbers &numbers)
{
    const int collections = r.range(3, 5);
    for (int t = 0; t < collections; ++t) {
        // Every account's first collection is an online payment. The Tediye chance is drawn only
        // for offline collections.
        const bool online = t == 0 || r.chance(25);
        const bool tediye = !online && r.chance(10);
        const char *const kinds[] = {"Nakit", "Çek", "Havale/EFT", "Kredi Kartı"};
        const QString cins =
            online ? QStringLiteral("Sanal Pos") : QString::fromUtf8(kinds[r.range(0, 3)]);
        const double tutar = price2(r.real(1500, 25000));
        const int daysAgo = r.range(1, 120);
        const QString tarih = dayText(daysAgo, r.range(9, 18), r.range(0, 59));
        // A cheque falls due 60 days after its collection date: collected 10 days ago means due in
        // 50 days. Other kinds fall due on the collection date.
        store.exec(
            QStringLiteral("INSERT INTO tahsilat VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
            {numbers.tahsilat, carino, tarih,
             tediye ? QStringLiteral("Tediye") : QStringLiteral("Tahsilat"), cins,
             cins == QStringLiteral("Çek") ? dayText(daysAgo - 60, 0, 0).left(10) : tarih.left(10),
             QStringLiteral("THS%1").arg(numbers.tahsilat),
             online ? QStringLiteral("SP%1").arg(numbers.sanalpos) : QString(), tutar,
             online   ? QStringLiteral("Sanal pos ile kredi kartı ödemesi")
             : tediye ? QStringLiteral("Fazla ödeme iadesi")
                      : QStringLiteral("Cari hesaba ödeme"),
             online ? numbers.sanalpos : 0});
        // The receipt shares the collection's numbers, and the sanalpos counter advances only for
        // online payments.
        if (online) {
            insertCardReceipt(store, r, carino, numbers.sanalpos, numbers.tahsilat, tarih, tutar);
            ++numbers.sanalpos;
        }
        ++numbers.tahsilat;
    }
}

// The demo dealer once paid in advance by bank transfer, more than it owed then: its statement
// starts in its favour before the invoices turn it around. Numbered apart, so that the other
// documents keep their numbers.
void seedAdvancePayment(const Store &store)
{
    // dayText strings sort by date, so MIN gives the earliest invoice, and its first ten
    // characters are the date.
    const QString ilkFatura =
        store.scalar(QStringLiteral("SELECT MIN(tarih) FROM fatura WHERE carino=1")).toString();
    const double devir =
        store.scalar(QStringLiteral("SELECT devir FROM cari WHERE carino=1")).toDouble();
    // No advance is written when account 1 has no invoice.
    if (ilkFatura.isEmpty())
        return;
    const QString gun = ilkFatura.left(10);
    // The advance exceeds the opening balance by 2500: with devir 10000 it is 12500.
    store.exec(QStringLiteral("INSERT INTO tahsilat VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
               {599001, 1, QString(gun + QStringLiteral(" 08:30:00")), QStringLiteral("Tahsilat"),
                QStringLiteral("Havale/EFT"), gun, QStringLiteral("THS599001"), QString(),
                price2(devir + 2500), QStringLiteral("Avans ödemesi"), 0});
}

// A service invoice of the demo dealer: one line of no stock item, so the invoice has totals but
// no stock lines. Numbered apart, like the advance payment.
void seedServiceInvoice(const Store &store)
{
    const int saticino =
        store.scalar(QStringLiteral("SELECT saticino FROM cari WHERE carino=1")).toInt();
    // The service invoice has no dispatch number and a term of 30 days.
    store.exec(QStringLiteral("INSERT INTO fatura VALUES(?,?,?,?,?,?,?,?,?,?)"),
               {199001, 1, dayText(12, 10, 15), QStringLiteral("DRV2026199001"),
                QStringLiteral("Hizmet Faturası"), saticino, 30, QString(), 0,
                QStringLiteral("Nakliye ve montaj hizmet bedeli")});
    // The line's stokno is NULL; 1500 net plus 300 VAT at 20 percent make 1800.
    store.exec(QStringLiteral("INSERT INTO faturasatir(idno, stokno, miktar, birimfiyat,"
                              " ind1, ind2, kdv, tutar, indirimtutar, nettutar, vergi)"
                              " VALUES(?,NULL,1,1500,0,0,20,1500,0,1500,300)"),
               {199001});
}

// Baskets: the demo dealer and a few other accounts have lines waiting.
void seedBaskets(const Store &store, SeedRandom &r, int items)
{
    // Accounts missing from cari are skipped, so a store with fewer than nine accounts gets fewer
    // baskets.
    for (int carino : {1, 4, 7, 9}) {
        QSqlQuery c = store.exec(
            QStringLiteral("SELECT ind1, ind2, ind3, ind4 FROM cari WHERE carino=?"), {carino});
        if (!c.next())
            continue;
        const double ind[4] = {c.value(0).toDouble(), c.value(1).toDouble(), c.value(2).toDouble(),
                               c.value(3).toDouble()};
        for (int l = 0; l < 3; ++l) {
            const ItemRow item = pickItem(store, r, items);
            const double miktar = r.range(1, 6);
            // Each line uses the account's four discounts, and k is 0 on every line. The third
            // line has sec 0 and the first two have sec 1.
            const LineAmounts a = lineAmounts(miktar, item.fiyat, ind, item.kdv);
            store.exec(QStringLiteral(
                           "INSERT INTO sepet(carino, stokno, barkod, stokadi, miktar, birimfiyat,"
                           " ind1, ind2, ind3, ind4, kdv, k, tutar, indirimtutar, netbirimfiyat,"
                           " nettutar, vergitutari, sec, verenid, tarih)"
                           " VALUES(?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,?)"),
                       {carino, item.stokno, item.barkod, item.adi, miktar, item.fiyat, ind[0],
                        ind[1], ind[2], ind[3], item.kdv, a.tutar, a.indirimTutar, a.netBirimFiyat,
                        a.netTutar, a.vergiTutari, l == 2 ? 0 : 1, carino == 1 ? 1 : 2,
                        dayText(r.range(0, 3), 10, 15)});
        }
    }
}

void seedOrdersAndDocuments(const Store &store, SeedRandom &r, int items, int accounts)
{
    DocumentNumbers numbers;
    // Only the first 20 accounts get orders, invoices and collections, however many accounts
    // exist.
    const int active = qMin(accounts, 20);
    for (int carino = 1; carino <= active; ++carino) {
        const AccountTerms terms = accountTerms(store, carino);
        // The three calls run in this order for each account, so their draws interleave the same
        // way every time.
        seedOrders(store, r, items, carino, terms.ind);
        seedInvoices(store, r, items, carino, terms, numbers.fatura);
        seedCollections(store, r, carino, numbers);
    }
    // These two use fixed numbers and make no draws; the baskets draw last.
    seedAdvancePayment(store);
    seedServiceInvoice(store);
    seedBaskets(store, r, items);
}

// Salesperson demo: a salesperson whose name carries quotes and Turkish letters, with an
// account that has orders in several states (the reports group by that name), and an account
// of the salesperson demo user that was opened without any details yet (every card cell empty,
// no balance). Added after everything else, so the rest of the data stays as it was.
void seedSalesExtras(const Store &store, SeedRandom &r, int items, int accounts)
{
    // Salesperson 5 follows the four that seedSalespeople wrote.
    const int saticino = 5;
    store.exec(QStringLiteral("INSERT INTO satici VALUES(?,?,?,?)"),
               {saticino, QString::fromUtf8("HÜSEYİN \"HÜSO\" GÜNEŞ"),
                QStringLiteral("0544 815 10 20"),
                QStringLiteral("huseyin.gunes@dorava-demo.com.tr")});

    // Account accounts+1 has only a code, a name, search text and salesperson 1; devir is NULL and
    // every other card cell is empty.
    const int bos = accounts + 1;
    const QString bosAdi = QString::fromUtf8("YENİ AÇILAN CARİ");
    const QString bosKod = QStringLiteral("120.000.%1").arg(bos, 4, 10, QLatin1Char('0'));
    store.exec(QStringLiteral("INSERT INTO cari(carino, carikod, cariadi, ara, saticino, devir)"
                              " VALUES(?,?,?,?,1,NULL)"),
               {bos, bosKod, bosAdi, foldForSearch(bosAdi + QLatin1Char(' ') + bosKod)});

    // Account accounts+2 belongs to salesperson 5, and its name holds quotes.
    const int carino = accounts + 2;
    const QString adi = QString::fromUtf8("ÖZGÜNEŞ \"ÇİFTÇİ\" OTO YEDEK PARÇA");
    const QString kod = QStringLiteral("120.324.%1").arg(carino, 4, 10, QLatin1Char('0'));
    store.exec(
        QStringLiteral("INSERT INTO cari(carino, carikod, cariadi, ara, yetkili, ozelkod,"
                       " anagrup, altgrup, adres1, adres2, ilce, il, vergidairesi, vergino,"
                       " tel1, gsm, email, ind1, ind2, ind3, ind4, vade, vadekontrolgun,"
                       " vadekontrolay, saticino, devir)"
                       " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,30,5,0,0,60,15,1,?,4250)"),
        {carino, kod, adi, foldForSearch(adi + QLatin1Char(' ') + kod + QStringLiteral(" MERSİN")),
         QString::fromUtf8("Şükrü Çiftçi"), QString::fromUtf8("BAYİ-A"),
         QString::fromUtf8("YEDEK PARÇA"), QString::fromUtf8("MERSİN"),
         QString::fromUtf8("Atatürk Cad. NO:12"), QString::fromUtf8("ÇAMLIBEL MAH."),
         QString::fromUtf8("YENİŞEHİR"), QString::fromUtf8("MERSİN"), QString::fromUtf8("İSTİKLAL"),
         QStringLiteral("6543210987"), QStringLiteral("0324 555 12 34"),
         QStringLiteral("0533 555 12 34"), QStringLiteral("info@ozgunesoto.com.tr"), saticino});
    const double ind[4] = {30, 5, 0, 0};
    // One order each for statuses 2, 4, 5 and 7, a fixed number of days back. Only the status 7
    // order has its lines delivered in full.
    for (const auto &[status, daysAgo] : {std::pair{2, 1}, {4, 6}, {5, 9}, {7, 15}}) {
        store.exec(QStringLiteral("INSERT INTO siparis(carino, tarih, teslimid, kargoturid,"
                                  " kargofirmaid, aciklama, verenid, durum, bizimmesaj,"
                                  " saticinotu) VALUES(?,?,1,1,1,?,3,?,'',NULL)"),
                   {carino, dayText(daysAgo, 11, 20), QString::fromUtf8("Müşteri \"acil\" dedi."),
                    status});
        const int idno = store.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        for (int l = 0; l < 3; ++l) {
            // The quantities and items still come from the sequence, after every other draw.
            const double miktar = r.range(1, 8);
            insertOrderLine(store, idno, pickItem(store, r, items), miktar, ind,
                            status == 7 ? miktar : 0);
        }
    }
}

// Accounts of the salesperson demo user whose statements show each picture of debt ageing: one
// with debts open in every band of lateness, one that always pays within its term, one that has
// paid more than it owes. Their documents are fixed, not drawn, and use only the first ten items
// (the same for any catalogue size), so the picture holds on every database; they are added last
// and numbered apart, so that nothing seeded before them changes.
struct AgeingInvoice {
    int daysAgo;
    QList<std::pair<int, double>> lines; // stock number, quantity
};

struct AgeingCollection {
    int daysAgo;
    const char *cins;
    double tutar;    // ignored when the collection pays an invoice
    int paysInvoice; // index of the invoice it pays in full, or -1
};

struct AgeingAccount {
    const char *adi;
    const char *yetkili;
    const char *mail;
    int vade;
    double devir;
    QList<AgeingInvoice> invoices;
    QList<AgeingCollection> collections;
};

void seedAgeingAccounts(const Store &store, int accounts)
{
    const QList<AgeingAccount> demo = {
        // Term 30 days: the opening balance and the oldest invoice are over 90 days past due,
        // two part payments have settled only the opening balance and part of that invoice,
        // and one invoice lies in each later band (61-90, 31-60, 1-30, not yet due).
        {"GECİKMİŞ BORÇLU OTO",
         "KEMAL AKSOY",
         "muhasebe@gecikmisborclu-demo.com.tr",
         30,
         6750.00,
         {{150, {{4, 2}, {7, 3}}},
          {105, {{3, 2}, {10, 6}}},
          {75, {{1, 4}, {2, 3}, {8, 10}}},
          {45, {{7, 4}, {5, 8}}},
          {10, {{4, 1}, {6, 4}, {9, 6}}}},
         {{120, "Havale/EFT", 8000.00, -1}, {85, "Nakit", 3500.00, -1}}},
        // Term 60 days: the one invoice past its term was paid before it fell due; the others
        // are still within it.
        {"ZAMANINDA ÖDEYEN OTO",
         "SELİN ERGÜN",
         "info@zamanindaodeyen-demo.com.tr",
         60,
         0.0,
         {{85, {{3, 1}, {1, 3}, {8, 6}}}, {40, {{7, 2}, {10, 8}, {5, 6}}}, {15, {{2, 4}, {6, 5}}}},
         {{30, "Havale/EFT", 0.0, 0}}},
        // Term 45 days: an opening balance in its favour and payments above its invoices.
        {"ALACAKLI OTO",
         "TARIK BOZKURT",
         "info@alacakli-demo.com.tr",
         45,
         -2500.00,
         {{60, {{4, 1}, {9, 4}}}, {25, {{3, 1}, {8, 5}}}},
         {{70, "Havale/EFT", 15000.00, -1}, {20, "Nakit", 5000.00, -1}}},
    };
    // All three accounts use the same discounts, which are written to the card and passed to every
    // invoice line.
    const double ind[4] = {25, 5, 0, 0};
    // These number ranges are kept apart from the drawn documents and from each other.
    int faturaId = 299001;
    int tahsilatId = 699001;
    // Accounts accounts+3 to accounts+5, after the two extra accounts.
    int carino = accounts + 3;
    for (const AgeingAccount &a : demo) {
        const QString adi = QString::fromUtf8(a.adi);
        const QString kod = QStringLiteral("120.216.%1").arg(carino, 4, 10, QLatin1Char('0'));
        const QString yetkili = QString::fromUtf8(a.yetkili);
        // The VALUES fix vadekontrolgun at 15, vadekontrolay at 1 and saticino at 1, so these
        // accounts belong to the type 1 demo user's salesperson.
        store.exec(
            QStringLiteral("INSERT INTO cari(carino, carikod, cariadi, ara, yetkili, ozelkod,"
                           " anagrup, altgrup, adres1, adres2, ilce, il, vergidairesi, vergino,"
                           " tel1, gsm, email, ind1, ind2, ind3, ind4, vade, vadekontrolgun,"
                           " vadekontrolay, saticino, devir)"
                           " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,15,1,1,?)"),
            {carino,
             kod,
             adi,
             foldForSearch(adi + QLatin1Char(' ') + kod + QStringLiteral(" İSTANBUL ") + yetkili),
             yetkili,
             QStringLiteral("BAYİ-B"),
             QStringLiteral("YEDEK PARÇA"),
             QStringLiteral("İSTANBUL"),
             QStringLiteral("OTOCULAR ÇARŞISI NO:%1").arg(carino),
             QStringLiteral("İKİTELLİ MAH."),
             QStringLiteral("İKİTELLİ"),
             QStringLiteral("İSTANBUL"),
             QStringLiteral("İKİTELLİ V.D."),
             QStringLiteral("98765432%1").arg(carino, 2, 10, QLatin1Char('0')),
             QStringLiteral("0212 671 20 %1").arg(carino, 2, 10, QLatin1Char('0')),
             QStringLiteral("0532 671 20 %1").arg(carino, 2, 10, QLatin1Char('0')),
             QString::fromUtf8(a.mail),
             ind[0],
             ind[1],
             ind[2],
             ind[3],
             a.vade,
             a.devir});

        // totals and evrakNo are indexed like a.invoices, so a collection can name the invoice it
        // pays by index.
        QList<double> totals;
        QStringList evrakNo;
        for (const AgeingInvoice &inv : a.invoices) {
            evrakNo << QStringLiteral("DRV%1").arg(2026000000 + faturaId);
            store.exec(QStringLiteral("INSERT INTO fatura VALUES(?,?,?,?,?,?,?,?,?,?)"),
                       {faturaId, carino, dayText(inv.daysAgo, 10, 30), evrakNo.last(),
                        QStringLiteral("Satış Faturası"), 1, a.vade,
                        QStringLiteral("IRS%1").arg(800000 + faturaId), 0, QString()});
            double total = 0;
            for (const auto &[stokno, miktar] : inv.lines)
                total += insertInvoiceLine(store, faturaId, itemRow(store, stokno), miktar, ind);
            totals << price2(total);
            ++faturaId;
        }
        for (const AgeingCollection &c : a.collections) {
            const QString tarih = dayText(c.daysAgo, 14, 0);
            const bool paysInvoice = c.paysInvoice >= 0;
            // A collection that pays invoice i takes exactly that invoice's total. The on-time
            // account's payment 30 days ago covers its invoice of 85 days ago, due 25 days ago
            // under its 60-day term.
            const double tutar = paysInvoice ? totals.at(c.paysInvoice) : c.tutar;
            const QString aciklama =
                paysInvoice ? evrakNo.at(c.paysInvoice) + QStringLiteral(" nolu fatura ödemesi")
                            : QStringLiteral("Cari hesaba ödeme");
            // The last column is fixed at 0, so none of these collections has an online receipt.
            store.exec(QStringLiteral("INSERT INTO tahsilat VALUES(?,?,?,?,?,?,?,?,?,?,0)"),
                       {tahsilatId, carino, tarih, QStringLiteral("Tahsilat"),
                        QString::fromUtf8(c.cins), tarih.left(10),
                        QStringLiteral("THS%1").arg(tahsilatId), QString(), tutar, aciklama});
            ++tahsilatId;
        }
        ++carino;
    }
}

void seedFeeds(const Store &store)
{
    const char *const news[][2] = {
        {"Yeni Sezon Fren Ürünleri",
         "<p><b>Yeni sezon fren balataları stoklarımızda!</b></p><p>BREMBO ve TRW ön/arka balata "
         "setlerinde <font color=\"#c00000\"><b>%15 indirim</b></font> ay sonuna kadar geçerlidir."
         "</p>"},
        {"Kargo Saatleri",
         "<p>Saat <b>17:00</b>'ye kadar verilen siparişler <u>aynı gün</u> kargoya teslim "
         "edilmektedir. Cumartesi günleri kesim saati <b>12:00</b>'dir.</p>"},
        {"Bakım Çalışması",
         "<p><i>Pazar günü 02:00-04:00 saatleri arasında sistem bakımı yapılacaktır.</i> Bu "
         "sürede sipariş girişi yapılamayacaktır.</p>"},
        {"Yeni Ürün Grubu: Klima",
         "<p>Klima kompresörü ve fan motoru gruplarımız genişledi.</p><ul><li>VALEO</li>"
         "<li>DELPHI</li><li>DENSO</li></ul>"},
        // A picture from the web site, as the distributor's announcements embed them.
        {"Haftanın Ürünü",
         "<p><b>Haftanın ürünü</b> özel fiyatıyla stoklarımızda.</p>"
         "<p><img src=\"resimgoster.ashx?id=3\" width=\"160\" height=\"120\"></p>"},
    };
    int id = 1;
    // Announcement n is dated 3n days back at 09:00.
    for (const auto &n : news) {
        store.exec(QStringLiteral("INSERT INTO duyuru VALUES(?,?,?,?)"),
                   {id, QString::fromUtf8(n[0]), QString::fromUtf8(n[1]), dayText(id * 3, 9, 0)});
        ++id;
    }
    // The scrolling text is stored under key 'kayanyazi' in ayar as one HTML string.
    store.exec(
        QStringLiteral("INSERT INTO ayar VALUES('kayanyazi', ?)"),
        {QStringLiteral(
            "<FONT FACE=\"Arial\" COLOR=\"#C00000\"><B>Dorava B2B</B></FONT> &bull; "
            "<FONT COLOR=\"navy\">Fren balatalarında ay sonuna kadar %15 indirim!</FONT> &bull; "
            "<FONT COLOR=\"#080\">Saat 17:00'ye kadar verilen siparişler aynı gün kargoda.</FONT>"
            " &bull; <A HREF=\"http://www.dorava-demo.com.tr/kampanyalar\"><U>Tüm "
            "kampanyalar</U></A> &bull; <I>Müşteri hizmetleri: 0850 222 33 44</I>")});
}

} // namespace

QByteArray renderItemPicture(const QString &name, const QString &code, int hue)
{
    // Draws a 240 by 180 picture: a vertical gradient in the given hue, two circles, then the name
    // and the code below them, saved as JPEG at quality 80.
    QImage img(240, 180, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 180);
    g.setColorAt(0, QColor::fromHsv(hue, 40, 250));
    g.setColorAt(1, QColor::fromHsv(hue, 120, 200));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromHsv(hue, 200, 90), 6));
    // (hue + 180) % 360 is the opposite hue: 10 gives 190.
    p.setBrush(QColor::fromHsv((hue + 180) % 360, 60, 230));
    p.drawEllipse(QPointF(120, 72), 46, 46);
    p.drawEllipse(QPointF(120, 72), 14, 14);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // Wraps the name within a 34-pixel band above the code.
    p.drawText(QRect(4, 124, 232, 34), Qt::AlignCenter | Qt::TextWordWrap, name);
    f.setBold(false);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(4, 158, 232, 18), Qt::AlignCenter, code);
    p.end();
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 80);
    return out;
}

void seedDatabase(const Store &store, int items)
{
    // The fixed seed makes the same item count give the same data on every run, except the dates.
    SeedRandom r(20240917);
    // Forty drawn accounts; seedSalesExtras and seedAgeingAccounts add accounts 41 to 45 after
    // them.
    const int accounts = 40;
    // Lists and people come before the catalogue, and the catalogue before anything that picks
    // items. The feeds make no draws, and the extras and ageing accounts come last so the data
    // before them stays the same. seedAgeingAccounts needs at least ten items.
    seedLists(store);
    seedPeople(store, r, accounts);
    seedCatalogue(store, r, items);
    seedOrdersAndDocuments(store, r, items, accounts);
    seedFeeds(store);
    seedSalesExtras(store, r, items, accounts);
    seedAgeingAccounts(store, accounts);
}

} // namespace dorava::server
