// TFiscalPosPrinter: questions to the printer (status and information), serial and TCP only.
#include <chrono>

#include "platform/ports/PortError.h"
#include "sat/escpos/EscPosEpson.h"
#include "sat/escpos/FiscalPosPrinter.h"

namespace sat {
namespace {

constexpr char kMsgSoSerialTcp[] = "Leitura de Informações só disponivel em Portas Seriais ou TCP";

}  // namespace

// Opens the port on demand only with ControlePorta, then refuses ports that cannot read and models
// without status requests. LerInfoImpressora uses this too, so reading information also needs
// status support.
void TFiscalPosPrinter::ChecarPortaLeitura() {
    if (!Ativo()) {
        if (!controlePorta_) throw EFiscalPosPrinterErro("Não está Ativo");
        Ativar();
    }
    if (!port_->CanRead()) throw EFiscalPosPrinterErro(kMsgSoSerialTcp);
    if (comandos_->PedidosStatus().empty())
        throw EFiscalPosPrinterErro("O modelo de impressora configurado não responde a pedidos de status");
}

std::string TFiscalPosPrinter::Perguntar(std::string_view pedido, std::size_t bytesResposta,
                                         std::chrono::milliseconds tempo) {
    try {
        // Drains leftover input with zero-wait reads of up to 256 bytes until a read returns
        // nothing; read errors during this drain are ignored.
        while (!port_->Read(256, std::chrono::milliseconds(0)).empty()) {
        }  // an old answer must not be taken for this one
    } catch (const platform::PortError&) {
    }
    EscreverPorta(pedido);
    std::string resposta;
    // One deadline covers the whole answer, so a reply that arrives in pieces still cannot take
    // longer than `tempo` in total.
    const auto limite = std::chrono::steady_clock::now() + tempo;
    try {
        while (resposta.size() < bytesResposta) {
            const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
                limite - std::chrono::steady_clock::now());
            if (resta.count() <= 0) break;
            std::string parte = port_->Read(bytesResposta - resposta.size(), resta);
            if (parte.empty()) break;  // no answer in time
            resposta += parte;
            // Only multi-byte answers stop at a NUL found from the second byte on, because a
            // one-byte status reply may itself be 0.
            if (bytesResposta > 1 && resposta.find('\0', 1) != std::string::npos)
                break;  // text answers end in NUL
        }
    } catch (const platform::PortError& e) {
        // A failed read closes the port, like a failed write, so that the next call reconnects.
        Desativar();
        throw EFiscalPosPrinterErro(std::string("Erro ao ler da porta: ") + porta_ + " (" + e.what() + ")");
    }
    return resposta;
}

TFiscalPosPrinterStatus TFiscalPosPrinter::LerStatusImpressora(std::chrono::milliseconds tempo) {
    // Recorded before ChecarPortaLeitura can open the port, so that only a port opened for this
    // call is closed afterwards.
    const bool fechar = controlePorta_ && !Ativo();
    ChecarPortaLeitura();
    struct Fecha {
        TFiscalPosPrinter& p;
        bool fechar;
        ~Fecha() {
            if (fechar) p.Desativar();
        }
    } fecha{*this, fechar};
    std::vector<int> respostas;
    for (const std::string& pedido : comandos_->PedidosStatus()) {
        const std::string r = Perguntar(pedido, 1, tempo);
        // -1 marks a request that got no answer in time; InterpretaStatus receives one value per
        // request, in request order.
        respostas.push_back(r.empty() ? -1 : static_cast<unsigned char>(r[0]));
    }
    return comandos_->InterpretaStatus(respostas, configGaveta_);
}

std::string TFiscalPosPrinter::LerInfoImpressora(std::chrono::milliseconds tempo) {
    const bool fechar = controlePorta_ && !Ativo();
    ChecarPortaLeitura();
    struct Fecha {
        TFiscalPosPrinter& p;
        bool fechar;
        ~Fecha() {
            if (fechar) p.Desativar();
        }
    } fecha{*this, fechar};
    // GS I n answers "_" + text + NUL: 66 maker, 67 model, 65 firmware, 68 serial number.
    static constexpr std::pair<int, const char*> kPedidos[] = {
        {66, "Fabricante"}, {67, "Modelo"}, {65, "Firmware"}, {68, "Serial"}};
    std::string info;
    for (const auto& [n, nome] : kPedidos) {
        // Each answer is read up to 80 bytes, then the leading '_' and everything from the NUL on
        // are cut. Example: "_ABC\0" gives "Modelo=ABC".
        const std::string pedido{'\x1D', 'I', static_cast<char>(n)};
        std::string r = Perguntar(pedido, 80, tempo);
        if (!r.empty() && r.front() == '_') r.erase(0, 1);
        if (auto fim = r.find('\0'); fim != std::string::npos) r.resize(fim);
        info += std::string(nome) + "=" + r + "\n";
    }
    return info;
}

}  // namespace sat
