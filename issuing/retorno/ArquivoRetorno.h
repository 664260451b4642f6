#pragma once
// The return file: the one line through which the point-of-sale front end
// learns what the SAT device answered for its sale. Text work only.

#include <string>

#include "platform/core/DateTime.h"

namespace issuing {

struct DadosRetorno {
    std::string numDav;            // PEDIDO.NUMDAV as stored
    std::string cnpjEmitente;      // EMPRESA.CNPJ_CPF, as stored (digits taken here)
    rtl::TDateTime dataEntrega;    // PEDIDO.DATA_ENTREGA
    std::string codigoRetorno;     // the device's return code, in decimal
    std::string mensagemRetorno;   // the device's return message
    std::string documentoCliente;  // PEDIDO.CNPJCPF, as stored (digits taken here)
};

// The return code of a sale whose outcome is not known yet (the device's answer
// settled nothing: no fields, another session). The monitor asks the device
// again and replaces the file with the final code; the front end waits.
inline constexpr char kCodigoRetornoPendente[] = "1";
// The message that goes with it.
std::string MensagemRetornoPendente(int sessao);

// The eleven fields, each followed by "|", and CR LF; UTF-8 (the caller
// writes it in the front end's code page). A line break inside the message
// becomes a blank, so the file stays one line.
std::string LinhaRetorno(const DadosRetorno& dados);

// "<issuer CNPJ digits>_<NUMDAV>.txt". Throws std::invalid_argument, naming
// the sale number, when it holds a character that no file name may hold
// (a folder separator among them), so that the file never lands elsewhere.
std::string NomeArquivoRetorno(const std::string& cnpjEmitente, const std::string& numDav);

}  // namespace issuing
