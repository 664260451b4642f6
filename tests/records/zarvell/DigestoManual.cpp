/*
 * Recomputes the MD5 record digest of a stored row so that tests can compare it with the
 * MD5REGISTRO value a save wrote. DigestoManual selects the row by id and walks its columns in
 * table order. It renders each column by its kind with the helpers below: Aparado for texts,
 * Numero for doubles and Momento for timestamps. The pieces are joined with no separator, and
 * util::MD5Texto hashes the joined text. Columns of any other kind add nothing.
 */
#include "tests/records/zarvell/DigestoManual.h"

#include <cmath>
#include <cstdio>

#include "data/util/Library.h"

namespace {

// Strips blanks only, not tabs or other whitespace. An empty or all-blank text returns an empty
// string, because find_first_not_of gives npos.
std::string Aparado(const std::string& texto) {
    const auto inicio = texto.find_first_not_of(' ');
    if (inicio == std::string::npos) return {};
    return texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

std::string Numero(double valor) {
    char buffer[64];
    // %.15g keeps 15 significant digits and drops trailing zeros. 7.5 prints as "7.5" and 50 as
    // "50", and the loop then turns the point into a comma, giving "7,5".
    std::snprintf(buffer, sizeof buffer, "%.15g", valor);
    std::string texto = buffer;
    for (char& c : texto)
        if (c == '.') c = ',';
    return texto;
}

// Day count since 30/12/1899 with the time as a fraction, as the program keeps moments.
std::string Momento(double dias) {
    // Rounds to whole milliseconds first, so a time such as 09:30:05 held as a day fraction does
    // not print a second short through floating-point loss.
    const long long milissegundos = std::llround(dias * 86400000.0);
    const long long dia = milissegundos / 86400000;
    const long long resto = milissegundos % 86400000;
    // Civil date (days since 0000-03-01; 30/12/1899 is day 693 899).
    const long long z = dia + 693899;
    // Era-based days-to-civil conversion: 146097 days make a 400-year era. The negative branch
    // makes the division floor for days before 0000-03-01. Day 0 gives z 693899 and prints
    // 30/12/1899.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so mp 10 and 11 are January and February of the following year,
    // which is why y adds 1 when m <= 2.
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld/%02lld/%04lld", d, m, y);
    std::string texto = buffer;
    // Midnight leaves resto 0, and only the date is printed. 0.5 days gives resto 43200000, which
    // prints as "30/12/1899 12:00:00".
    if (resto != 0) {
        std::snprintf(buffer, sizeof buffer, " %02lld:%02lld:%02lld", resto / 3600000, resto / 60000 % 60,
                      resto / 1000 % 60);
        texto += buffer;
    }
    return texto;
}

}  // namespace

std::string DigestoManual(db::Connection& connection, const std::string& tabela, int id) {
    const db::RowSet rows =
        connection.Select("select * from " + tabela + " where id = ?", {std::int64_t{id}});
    std::string texto;
    for (std::size_t c = 0; c < rows.columns.size(); ++c) {
        const db::ColumnInfo& coluna = rows.columns[c];
        // The digest column holds the value being checked, so it is kept out of its own input.
        if (coluna.name == "MD5REGISTRO") continue;
        // Only the first returned row is read; the id is expected to match exactly one row.
        const db::Value& valor = rows.rows.at(0).at(c);
        switch (coluna.kind) {
            case db::ColumnKind::Text:
            case db::ColumnKind::FixedText:
                texto += Aparado(db::ValueToText(valor));
                break;
            case db::ColumnKind::Integer:
                texto += std::to_string(db::ValueToInt(valor));
                break;
            case db::ColumnKind::Float:
                texto += Numero(db::ValueToDouble(valor));
                break;
            case db::ColumnKind::Timestamp:
                texto += Momento(db::ValueToDouble(valor));
                break;
            default:
                break;
        }
    }
    return util::MD5Texto(texto);
}
