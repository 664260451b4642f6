// The return file's line and name, without a database.
#include "issuing/retorno/ArquivoRetorno.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using issuing::DadosRetorno;

// The CNPJ is given with punctuation and there is no client document; the 18:45:10 time never
// shows up in the line, because only the date dd/mm/yyyy is written.
DadosRetorno Dados() {
    DadosRetorno d;
    d.numDav = "0000000123";
    d.cnpjEmitente = "47.351.928/0001-84";
    d.dataEntrega = rtl::EncodeDateTime(2026, 3, 7, 18, 45, 10);
    d.codigoRetorno = "6000";
    d.mensagemRetorno = "Emitido com sucesso";
    return d;
}

// The CNPJ is reduced to its digits. A CR LF inside the message becomes two spaces, so the message
// cannot split the line. The client's CPF, as digits, is the eleventh field.
TEST(LinhaRetorno, ElevenFieldsEachEndedBySeparatorThenCrLf) {
    EXPECT_EQ(issuing::LinhaRetorno(Dados()),
              "0000000123|40|47351928000184|07/03/2026||6000|Emitido com sucesso|||||\r\n");
    DadosRetorno comCliente = Dados();
    comCliente.documentoCliente = "123.456.789-09";
    comCliente.codigoRetorno = "6010";
    comCliente.mensagemRetorno = "Erro de validação\r\ndo conteúdo";
    EXPECT_EQ(
        issuing::LinhaRetorno(comCliente),
        "0000000123|40|47351928000184|07/03/2026||6010|Erro de validação  do conteúdo||||12345678909|\r\n");
}

TEST(NomeArquivoRetorno, IssuerDigitsAndTheSaleNumber) {
    EXPECT_EQ(issuing::NomeArquivoRetorno("47.351.928/0001-84", "0000000123"),
              "47351928000184_0000000123.txt");
    // Odd numbers that still make a plain file name are accepted: empty, "..", a space, a hyphen
    // and dot, or a non-ASCII letter.
    for (const char* numero : {"", "A-1.b", "..", "PEDIDO 7", "NÚMERO"}) {
        EXPECT_NO_THROW(issuing::NomeArquivoRetorno("1", numero)) << numero;
    }
}

TEST(NomeArquivoRetorno, ASaleNumberThatWouldLeaveTheFolderOrIsNoNameIsRefused) {
    for (const char* numero :
         {"../../x", "a/b", "..\\x", "C:x", "a|b", "a*", "a?", "<a>", "\"a\"", "a\tb", "a\nb"}) {
        try {
            issuing::NomeArquivoRetorno("47351928000184", numero);
            ADD_FAILURE() << numero;
        } catch (const std::invalid_argument& e) {
            // Each refused number must be quoted inside the exception's message.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + numero + "\""), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
