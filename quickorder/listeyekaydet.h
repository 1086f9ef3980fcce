#pragma once
// "Listeye Kaydet": lines the user has in front of them (the basket's selected lines, an order's
// lines, the quick order's preview) saved into one of the user's order lists. A small dialog asks
// for the list: a name typed anew makes a new list, an existing one picked from the drop-down gets
// the lines added (a code already there gets its quantity added). The outcome is told through the
// one message path.

#include "quickorder/listedeposu.h"

#include <QList>
#include <QString>

class QWidget;

namespace dorava {

// Asks and saves into the store of user `kullanici` (the default file). True when the lines were
// saved; false when the user cancelled or the store refused (the reason has been shown). Nothing
// to save is said so and gives false.
bool listeyeKaydet(QWidget *sahip, const QString &kullanici, const QList<ListeKalemi> &kalemler);

} // namespace dorava
