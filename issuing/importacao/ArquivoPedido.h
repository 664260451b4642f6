#pragma once
// The sale hand-off file that the point-of-sale front end drops into `txt`:
// its lines read into the column values of the sales they carry, every value
// converted before anything is stored, so that a file with one bad field is
// refused whole. Pure text work: nothing here touches the database or a file.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace issuing {

// Field `k` of `linha`: the text before the k-th `separador`, counted from the
// start (field 1 is the text before the first one); past the last separator,
// the text after it. Fields are numbered from 1; k below 1 gives field 1.
std::string RetornaCampo(std::string_view linha, std::string_view separador, int k);

// One column of a row and the value the file gives it: text, number, integer,
// or a date or time of day (a day count).
struct ValorColuna {
    struct DataHora {
        double valor = 0;
    };
    const char* coluna = "";
    std::variant<std::string, double, std::int64_t, DataHora> valor;
};
using Linha = std::vector<ValorColuna>;

// One sale of a file: its "N" line and the "I" and "P" lines after it.
struct VendaArquivo {
    std::string numDav;  // field 4 of the "N" line, as PEDIDO.NUMDAV keeps it (10 characters)
    Linha cabecalho;
    std::vector<Linha> itens;
    std::vector<Linha> pagamentos;
};

// Reads a whole file, already turned into UTF-8. "N" lines of other terminals
// than `caixa` (and "000") are skipped with the "I" and "P" lines after them,
// as are lines of any other type. Lines end at CR LF, LF or CR.
// Throws std::invalid_argument with the conversion's message at the first
// field that is not a valid number, integer, date or time.
std::vector<VendaArquivo> LeArquivoPedido(std::string_view texto, std::string_view caixa);

}  // namespace issuing
