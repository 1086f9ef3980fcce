#pragma once
// Writer of the DBX JSON table form in which every table and data packet travels:
//
//   {"table":[["STOK_STOKNO",6,0,0,0,4,0,0,true,false,0,false,false], ...],
//    "STOK_STOKNO":[101,102], ...}
//
// An operation declares its columns (name, type, width) and appends rows; values are converted
// to the column's JSON kind here, so a column never carries a value of the wrong kind.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

class QSqlQuery;

namespace dorava::server {

enum class DbxType {
    AnsiString = 1,
    Date = 2,
    Boolean = 4,
    Int16 = 5,
    Int32 = 6,
    Double = 7,
    BCD = 8,
    Time = 10,
    DateTime = 11,
    Int64 = 18,
    TimeStamp = 24,
    Currency = 25,
    WideString = 26,
    Single = 27,
};

struct DbxColumn {
    QString name;
    DbxType type = DbxType::WideString;
    int size = 0; // text width; 0 takes the type's natural size
    int scale = 0;
};

// Shorthands for column lists.
inline DbxColumn txt(const QString &name, int width = 50)
{
    return {name, DbxType::WideString, width, 0};
}
inline DbxColumn num(const QString &name)
{
    return {name, DbxType::Double, 0, 0};
}
inline DbxColumn integer(const QString &name)
{
    return {name, DbxType::Int32, 0, 0};
}
inline DbxColumn date(const QString &name)
{
    return {name, DbxType::Date, 0, 0};
}
inline DbxColumn dateTime(const QString &name)
{
    return {name, DbxType::DateTime, 0, 0};
}

class DbxTable {
public:
    explicit DbxTable(QList<DbxColumn> columns);

    const QList<DbxColumn> &columns() const { return m_columns; }
    int rowCount() const { return m_rows; }

    // One value per column, in column order. A null or invalid QVariant is an empty cell.
    // Throws std::invalid_argument when the count differs or a value does not fit its column.
    void addRow(const QVariantList &values);
    // Takes each column's value from the query's current row by column name (case-insensitive);
    // a column the query does not have is an empty cell.
    void addRowFrom(const QSqlQuery &query);
    // Every remaining row of an executed query.
    void addRowsFrom(QSqlQuery &query);

    QJsonObject toJson() const;

private:
    QJsonValue convert(const DbxColumn &column, const QVariant &value) const;

    QList<DbxColumn> m_columns;
    QList<QJsonArray> m_values; // one array per column
    int m_rows = 0;
};

} // namespace dorava::server
