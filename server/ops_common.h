#pragma once
// What every operation file (ops_*.cpp) includes: the shared helpers and the server parts, Qt
// classes and standard headers the operations between them use. One list, so the files do not
// each keep a copy that drifts.

#include "server/ops_support.h"

#include "server/faults.h"
#include "server/gif.h"
#include "server/money.h"
#include "server/pdf.h"
#include "server/store.h"
#include "server/tablewriter.h"

#include "session/formats.h"
#include "session/marshal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
