/*
 * Implements the driver's print path. Each print call opens the port through AbrirParaImprimir,
 * gathers the buffered lines and the text, converts them to the configured code page and
 * translates tags with TradutorTags. It then hands the bytes to Enviar, which adds the model's
 * initialisation when needed and passes the bytes to the OnEnviarDados hook or writes them to the
 * port. With ControlePorta set, a FechaAoSair guard closes the port when the call returns or
 * throws. `inicializado_` is cleared whenever the port opens or closes and set after a send, and
 * port errors are rethrown as EFiscalPosPrinterErro.
 */
#include "sat/escpos/FiscalPosPrinter.h"

#include <fstream>
#include <utility>

#include "platform/core/CodePage.h"
#include "platform/core/DateTime.h"
#include "platform/core/NumberFormat.h"
#include "platform/ports/PortError.h"
#include "platform/ports/PortFactory.h"
#include "sat/escpos/ConverterPagina.h"
#include "sat/escpos/EscPosModelos.h"
#include "sat/escpos/RemoverAcentos.h"
#include "sat/escpos/TradutorTags.h"

namespace sat {
namespace {

// Number of writes in a row that may move zero bytes before EscreverPorta gives up; any write that
// moves bytes resets the count.
constexpr int kFalhasSeguidas = 10;

// Closes a port opened for one operation when `ControlePorta` asks for it, even on error.
class FechaAoSair {
  public:
    FechaAoSair(TFiscalPosPrinter& p, bool fechar) : p_(p), fechar_(fechar) {}
    FechaAoSair(const FechaAoSair&) = delete;
    FechaAoSair& operator=(const FechaAoSair&) = delete;
    ~FechaAoSair() {
        if (fechar_) p_.Desativar();
    }

  private:
    TFiscalPosPrinter& p_;
    bool fechar_;
};

// Log form of raw bytes: printable ASCII stays as it is, while backslash and every other byte
// become \xHH, so control codes are readable and a backslash always starts an escape. Example:
// 0x1B 0x40 logs as \x1B@.
std::string Escapado(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

}  // namespace

// comandos_ follows the model and is rebuilt by SetModelo; comandosTexto_ is always the ppTexto
// table, used when IgnorarTags is set.
TFiscalPosPrinter::TFiscalPosPrinter()
    : comandos_(CriaComandosModelo(modelo_)),
      comandosTexto_(CriaComandosModelo(TFiscalPosPrinterModelo::ppTexto)) {
    // Automatic print: with LinhasBuffer 3, an Add or AddStrings that leaves 4 or more lines
    // prints and empties the whole buffer. A value of 0 or less turns this off. The print may open
    // the port and can throw out of Add.
    buffer_.SetOnAdd([this] {
        if (linhasBuffer_ > 0 && static_cast<int>(buffer_.Count()) > linhasBuffer_) Imprimir();
    });
}

TFiscalPosPrinter::~TFiscalPosPrinter() = default;

// The port closes first, so inicializado_ is cleared and the next print sends the new model's
// initialisation.
void TFiscalPosPrinter::SetModelo(TFiscalPosPrinterModelo modelo) {
    Desativar();
    modelo_ = modelo;
    comandos_ = CriaComandosModelo(modelo);
}

// The same name keeps an open port; a different name closes it, and the next Ativar or print opens
// the new one.
void TFiscalPosPrinter::SetPorta(const std::string& porta) {
    if (porta == porta_) return;
    Desativar();
    porta_ = porta;
}

int TFiscalPosPrinter::ColunasFonteCondensada() const {
    return ColunasCondensadas(colunasFonteNormal_, comandos_->RazaoCondensado());
}

int TFiscalPosPrinter::ColunasFonteExpandida() const {
    return ColunasExpandidas(colunasFonteNormal_);
}

// A port whose line dropped is not Ativo even though port_ is still held.
bool TFiscalPosPrinter::Ativo() const {
    return port_ && port_->IsOpen();
}

// A factory installed by the caller wins over platform::CreatePort; the serial settings and the
// hook apply only to the default path. port_ is replaced only after Open succeeds, so a failing
// Open leaves the driver inactive. PortError becomes EFiscalPosPrinterErro, and other exceptions
// pass through.
void TFiscalPosPrinter::Ativar() {
    if (Ativo()) return;
    if (porta_.empty()) throw EFiscalPosPrinterErro("Porta não definida");
    try {
        std::unique_ptr<platform::Port> port;
        if (fabricaPorta_) {
            port = fabricaPorta_(porta_);
        } else {
            platform::PortOptions opcoes;
            opcoes.serial = configSerial_;
            opcoes.hook = ganchoPorta_;
            port = platform::CreatePort(porta_, opcoes);
        }
        if (!port) throw EFiscalPosPrinterErro("Não foi possível criar a porta: " + porta_);
        port->Open();
        port_ = std::move(port);
    } catch (const platform::PortError& e) {
        throw EFiscalPosPrinterErro(e.what());
    }
    // A fresh connection has not received the initialisation sequence yet.
    inicializado_ = false;
    Log("Ativar", porta_);
}

// When no port is held, nothing is closed or logged, but inicializado_ is still cleared.
void TFiscalPosPrinter::Desativar() {
    if (port_) {
        port_->Close();
        port_.reset();
        Log("Desativar", porta_);
    }
    inicializado_ = false;
}

void TFiscalPosPrinter::AbrirParaImprimir() {
    if (Ativo()) return;
    // A port activated by the caller whose line the printer ended (switched
    // off and on, an idle line dropped) is opened again rather than refused.
    if (!controlePorta_ && !port_) throw EFiscalPosPrinterErro("Não está Ativo");
    Ativar();
}

void TFiscalPosPrinter::Imprimir(const std::string& texto, bool pulaLinha, bool decodificarTags,
                                 bool codificarPagina, int copias) {
    // The port is opened before the buffer is emptied: a port that cannot be opened loses no line.
    AbrirParaImprimir();
    // With ControlePorta, the port is closed on every exit of this call, including the early
    // return and exceptions.
    FechaAoSair fecha(*this, controlePorta_);
    std::string tudo;
    // Take empties the buffer here. Example: lines "A" and "B" with texto "C" and pulaLinha give
    // "A\r\nB\r\nC\r\n".
    for (const std::string& linha : buffer_.Take()) {
        tudo += linha;
        tudo += "\r\n";
    }
    tudo += texto;
    if (pulaLinha) tudo += "\r\n";
    // With an empty buffer, empty texto and no line feed, nothing is sent, not even the
    // initialisation.
    if (tudo.empty()) return;

    // The translator sets zerou when the text itself reset the printer; Enviar then adds no
    // initialisation.
    bool zerou = false;
    const std::string bytes =
        TraduzirTexto(codificarPagina ? ConverterPagina(tudo) : tudo, decodificarTags, zerou);
    std::string todas;
    // Copies repeat the translated bytes; a copias of 0 or less still prints one copy.
    for (int k = 0; k < std::max(copias, 1); ++k) todas += bytes;
    Enviar(std::move(todas), zerou);
}

void TFiscalPosPrinter::ImprimirLinha(const std::string& linha, bool traduzirTags) {
    AbrirParaImprimir();
    FechaAoSair fecha(*this, controlePorta_);
    bool zerou = false;
    // Always converts the code page, unlike Imprimir, and leaves the buffer untouched.
    Enviar(TraduzirTexto(ConverterPagina(linha + "\r\n"), traduzirTags, zerou), zerou);
}

// Raw bytes skip the code page, the tags and the initialisation prefix, and inicializado_ is not
// changed here.
void TFiscalPosPrinter::ImprimirCmd(std::string_view comando) {
    AbrirParaImprimir();
    FechaAoSair fecha(*this, controlePorta_);
    if (onEnviarDados_) {
        Log("Enviar", comando);
        onEnviarDados_(comando);
    } else {
        EscreverPorta(comando);
    }
}

void TFiscalPosPrinter::CortarPapel(bool parcial) {
    std::string bytes;
    // One blank line per LinhasEntreCupons before the cut. Example: 2 gives " \n \n" followed by
    // the cut command.
    for (int k = 0; k < linhasEntreCupons_; ++k) bytes += " \n";
    bytes += parcial ? comandos_->Cmd().CorteParcial : comandos_->Cmd().CorteTotal;
    ImprimirCmd(bytes);
}

void TFiscalPosPrinter::PularLinhas(int linhas) {
    std::string bytes;
    // 0 means LinhasEntreCupons; a negative count sends no bytes but still opens the port.
    for (int k = 0; k < (linhas == 0 ? linhasEntreCupons_ : linhas); ++k) bytes += " \n";
    ImprimirCmd(bytes);
}

void TFiscalPosPrinter::AbrirGaveta(int gaveta) {
    ImprimirCmd(comandos_->AbreGaveta(gaveta, configGaveta_));
}

void TFiscalPosPrinter::Zerar() {
    // The reset is followed by the initialisation. With ControlePorta the guard has already closed
    // the port and cleared the flag, so the flag stays false; otherwise it marks the open
    // connection as initialised.
    ImprimirCmd(comandos_->Cmd().Zera + comandos_->Inicializacao(espacoEntreLinhas_, paginaDeCodigo_));
    inicializado_ = !controlePorta_;
}

void TFiscalPosPrinter::Inicializar() {
    ImprimirCmd(comandos_->Inicializacao(espacoEntreLinhas_, paginaDeCodigo_));
    inicializado_ = !controlePorta_;
}

std::vector<std::string> TFiscalPosPrinter::GetTagsNaoSuportadas() const {
    return comandos_->TagsNaoSuportadas();
}

// Same conversion as a print but without Enviar: no initialisation prefix, no port and no buffer.
std::string TFiscalPosPrinter::CodificarTexto(const std::string& texto, bool decodificarTags,
                                              bool codificarPagina) {
    bool zerou = false;
    return TraduzirTexto(codificarPagina ? ConverterPagina(texto) : texto, decodificarTags, zerou);
}

// pcNone strips accents down to plain ASCII, pcUTF8 passes the text through, and every other page
// goes through ConverterParaPagina with the matching code page.
std::string TFiscalPosPrinter::ConverterPagina(const std::string& texto) const {
    switch (paginaDeCodigo_) {
        case TFiscalPosPaginaCodigo::pcNone:
            return RemoverAcentos(texto);
        case TFiscalPosPaginaCodigo::pcUTF8:
            return texto;
        case TFiscalPosPaginaCodigo::pc437:
            return ConverterParaPagina(texto, platform::CodePage::Cp437);
        case TFiscalPosPaginaCodigo::pc850:
            return ConverterParaPagina(texto, platform::CodePage::Cp850);
        case TFiscalPosPaginaCodigo::pc852:
            return ConverterParaPagina(texto, platform::CodePage::Cp852);
        case TFiscalPosPaginaCodigo::pc860:
            return ConverterParaPagina(texto, platform::CodePage::Cp860);
        case TFiscalPosPaginaCodigo::pc1252:
            return ConverterParaPagina(texto, platform::CodePage::Cp1252);
    }
    // Reached only for a value outside the listed enum members.
    return texto;
}

// Tags are translated only when both the TraduzirTags property and this call's flag allow it;
// otherwise the text is returned as given with zerou false. With IgnorarTags the ppTexto command
// table replaces the model's, while the condensed ratio still comes from the model's table.
std::string TFiscalPosPrinter::TraduzirTexto(const std::string& texto, bool decodificarTags, bool& zerou) {
    zerou = false;
    if (!traduzirTags_ || !decodificarTags) return texto;
    ContextoTraducao ctx{ignorarTags_ ? *comandosTexto_ : *comandos_,
                         comandos_->RazaoCondensado(),
                         colunasFonteNormal_,
                         linhasEntreCupons_,
                         espacoEntreLinhas_,
                         paginaDeCodigo_,
                         configBarras_,
                         configQRCode_,
                         configLogo_,
                         configGaveta_};
    TradutorTags tradutor(ctx);
    std::string bytes = tradutor.Traduzir(texto);
    zerou = tradutor.Zerou();
    return bytes;
}

// The initialisation is prefixed only when it has not yet been sent on this connection, the text
// did not reset the printer, the model has one and the bytes do not already contain it. Example:
// after Ativar the first Imprimir gets the prefix and the second does not. On the hook path
// inicializado_ still becomes true.
void TFiscalPosPrinter::Enviar(std::string bytes, bool zerou) {
    const std::string init = comandos_->Inicializacao(espacoEntreLinhas_, paginaDeCodigo_);
    if (!inicializado_ && !zerou && !init.empty() && bytes.find(init) == std::string::npos)
        bytes.insert(0, init);
    if (onEnviarDados_) {
        Log("Enviar", bytes);
        onEnviarDados_(bytes);
    } else {
        EscreverPorta(bytes);
    }
    inicializado_ = true;
}

// Needs an open port_. Keeps writing from the first unsent byte after partial writes until all
// bytes are taken. The tenth zero-byte write in a row fails, and any failure closes the port
// before the error is thrown.
void TFiscalPosPrinter::EscreverPorta(std::string_view bytes) {
    Log("Enviar", bytes);
    const auto falha = [this](const std::string& causa) {
        // The channel is in an unknown state: drop it so that the next Ativar reconnects.
        Desativar();
        return EFiscalPosPrinterErro("Erro ao enviar dados para a porta: " + porta_ + " (" + causa + ")");
    };
    std::size_t enviados = 0;
    int falhas = 0;
    while (enviados < bytes.size()) {
        std::size_t n = 0;
        try {
            n = port_->Write(bytes.substr(enviados), tempoLimite_);
        } catch (const platform::PortError& e) {
            throw falha(e.what());
        }
        if (n == 0) {
            if (++falhas >= kFalhasSeguidas)
                throw falha("a impressora não recebeu os dados; verifique se está ligada");
        } else {
            falhas = 0;
            enviados += n;
        }
    }
}

// When ArqLog is set, appends one timestamped line per event, opening and closing the file on
// every call.
void TFiscalPosPrinter::Log(std::string_view oque, std::string_view bytes) const {
    if (arqLog_.empty()) return;
    std::ofstream log(arqLog_, std::ios::app | std::ios::binary);
    if (!log) return;  // the log never stops a print
    log << rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", rtl::Now()) << " - " << oque << ": "
        << Escapado(bytes) << "\n";
}

}  // namespace sat
