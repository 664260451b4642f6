/*
 * Builds the return file's text and its name from plain values, and refuses a sale number that
 * could move the file out of its folder.
 */
#include "issuing/retorno/ArquivoRetorno.h"

#include <stdexcept>

#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"

namespace issuing {

std::string LinhaRetorno(const DadosRetorno& dados) {
    std::string mensagem = dados.mensagemRetorno;
    // Each CR and each LF becomes its own blank, so a CRLF inside the message leaves two blanks
    // and the line keeps its eleven fields.
    for (char& c : mensagem) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    // Positions are fixed: sale number, the constant 40, issuer digits, delivery date as
    // dd/mm/yyyy, then code and message in the sixth and seventh places, customer digits last; the
    // empty ones still get their separator.
    const std::string campos[] = {dados.numDav,
                                  "40",
                                  platform::DigitsOnly(dados.cnpjEmitente),
                                  rtl::FormatDateTime("dd/mm/yyyy", dados.dataEntrega),
                                  "",
                                  dados.codigoRetorno,
                                  mensagem,
                                  "",
                                  "",
                                  "",
                                  platform::DigitsOnly(dados.documentoCliente)};
    std::string linha;
    for (const std::string& campo : campos) linha += campo + "|";
    return linha + "\r\n";
}

std::string MensagemRetornoPendente(int sessao) {
    return "Pendente: a resposta do SAT não trouxe o resultado da sessão " + std::to_string(sessao) +
           "; este arquivo será substituído pelo resultado final";
}

std::string NomeArquivoRetorno(const std::string& cnpjEmitente, const std::string& numDav) {
    // The characters Windows refuses in a name, the separators of both
    // systems among them; with none of them the name stays in its folder.
    for (unsigned char c : numDav) {
        // Bytes are read unsigned, so those of 0x80 and above pass; only the ASCII controls, DEL
        // and the listed marks are refused.
        if (c < 0x20 || c == 0x7F ||
            std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos)
            throw std::invalid_argument("O número do pedido \"" + numDav +
                                        "\" não pode formar o nome do arquivo de retorno (contém um destes "
                                        "caracteres: < > : \" / \\ | ? * ou de controle); o arquivo de "
                                        "retorno não foi gravado.");
    }
    // The CNPJ is cut to digits, so its dots, slash and dash never reach the name:
    // "12.345.678/0001-90" with sale "A7" gives "12345678000190_A7.txt".
    return platform::DigitsOnly(cnpjEmitente) + "_" + numDav + ".txt";
}

}  // namespace issuing
