#pragma once
// TFiscalPosPrinter: the POS printer driver. Keeps the pending lines, translates the tag language
// into the model's commands, converts the text to the printer's code page and writes the bytes to
// the port named by `Porta`. Owns its port (created by the port factory, or by a factory the
// caller installs), its command table and its buffer; the port stays open between prints unless
// `ControlePorta`.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/Port.h"
#include "platform/ports/PortHook.h"
#include "platform/ports/SerialSettings.h"
#include "sat/escpos/EFiscalPosPrinterErro.h"
#include "sat/escpos/FiscalPosPrinterBuffer.h"
#include "sat/escpos/FiscalPosPrinterTypes.h"

namespace sat {

class EscPosEpson;

class TFiscalPosPrinter {
  public:
    // Builds the port for a `Porta` text; the default one parses the name (platform::CreatePort).
    using TFabricaPorta = std::function<std::unique_ptr<platform::Port>(const std::string& porta)>;
    // Takes every byte a print produces instead of the port (when assigned).
    using TOnEnviarDados = std::function<void(std::string_view bytes)>;

    TFiscalPosPrinter();
    ~TFiscalPosPrinter();
    TFiscalPosPrinter(const TFiscalPosPrinter&) = delete;
    TFiscalPosPrinter& operator=(const TFiscalPosPrinter&) = delete;

    // --- properties ---
    TFiscalPosPrinterModelo Modelo() const { return modelo_; }
    void SetModelo(TFiscalPosPrinterModelo modelo);  // closes the port first
    const std::string& Porta() const { return porta_; }
    void SetPorta(const std::string& porta);  // closes the port first when it changes
    int ColunasFonteNormal() const { return colunasFonteNormal_; }
    void SetColunasFonteNormal(int colunas) { colunasFonteNormal_ = colunas; }
    int ColunasFonteCondensada() const;
    int ColunasFonteExpandida() const;
    std::uint8_t EspacoEntreLinhas() const { return espacoEntreLinhas_; }
    void SetEspacoEntreLinhas(std::uint8_t espaco) { espacoEntreLinhas_ = espaco; }
    int LinhasEntreCupons() const { return linhasEntreCupons_; }
    void SetLinhasEntreCupons(int linhas) { linhasEntreCupons_ = linhas; }
    bool CortaPapel() const { return cortaPapel_; }
    void SetCortaPapel(bool corta) { cortaPapel_ = corta; }
    TFiscalPosPaginaCodigo PaginaDeCodigo() const { return paginaDeCodigo_; }
    void SetPaginaDeCodigo(TFiscalPosPaginaCodigo pagina) { paginaDeCodigo_ = pagina; }
    TFiscalPosConfigBarras& ConfigBarras() { return configBarras_; }
    const TFiscalPosConfigBarras& ConfigBarras() const { return configBarras_; }
    const TFiscalPosConfigQRCode& ConfigQRCode() const { return configQRCode_; }
    void SetConfigQRCode(const TFiscalPosConfigQRCode& cfg) {
        configQRCode_ = TFiscalPosConfigQRCode::Clamped(cfg);
    }
    TFiscalPosConfigLogo& ConfigLogo() { return configLogo_; }
    const TFiscalPosConfigLogo& ConfigLogo() const { return configLogo_; }
    TFiscalPosConfigGaveta& ConfigGaveta() { return configGaveta_; }
    const TFiscalPosConfigGaveta& ConfigGaveta() const { return configGaveta_; }
    bool ControlePorta() const { return controlePorta_; }
    void SetControlePorta(bool controle) { controlePorta_ = controle; }
    bool TraduzirTags() const { return traduzirTags_; }
    void SetTraduzirTags(bool traduzir) { traduzirTags_ = traduzir; }
    bool IgnorarTags() const { return ignorarTags_; }
    void SetIgnorarTags(bool ignorar) { ignorarTags_ = ignorar; }
    const std::string& ArqLog() const { return arqLog_; }
    void SetArqLog(const std::string& arquivo) { arqLog_ = arquivo; }
    int LinhasBuffer() const { return linhasBuffer_; }
    void SetLinhasBuffer(int linhas) { linhasBuffer_ = linhas; }

    // Serial line settings used when `Porta` names a serial port (read at Ativar).
    platform::SerialSettings& ConfigSerial() { return configSerial_; }
    // Time one write may wait for the port; ten writes in a row that move nothing fail the print.
    std::chrono::milliseconds TempoLimite() const { return tempoLimite_; }
    void SetTempoLimite(std::chrono::milliseconds tempo) { tempoLimite_ = tempo; }
    // Hook for "USB..."/"DLL..." ports (a maker's library of the host program).
    void SetGanchoPorta(platform::PortHook gancho) { ganchoPorta_ = std::move(gancho); }
    // Replaces the port factory (tests, or a caller that wants the bytes: platform::MemoryPort).
    void SetFabricaPorta(TFabricaPorta fabrica) { fabricaPorta_ = std::move(fabrica); }
    void SetOnEnviarDados(TOnEnviarDados hook) { onEnviarDados_ = std::move(hook); }

    // --- operations ---
    void Ativar();     // opens the port; "Porta não definida" when `Porta` is empty
    void Desativar();  // closes the port
    bool Ativo() const;
    void SetAtivo(bool ativo) { ativo ? Ativar() : Desativar(); }

    TFiscalPosPrinterBuffer& Buffer() { return buffer_; }
    const TFiscalPosPrinterBuffer& Buffer() const { return buffer_; }

    // Prints the buffered lines (each followed by CR LF, the buffer is emptied) and then `texto`.
    void Imprimir(const std::string& texto = {}, bool pulaLinha = false, bool decodificarTags = true,
                  bool codificarPagina = true, int copias = 1);
    void ImprimirLinha(const std::string& linha, bool traduzirTags = true);  // one line now, CR LF added
    void ImprimirCmd(std::string_view comando);                              // raw bytes now
    void CortarPapel(bool parcial = false);
    void PularLinhas(int linhas = 0);  // 0 = LinhasEntreCupons
    void AbrirGaveta(int gaveta = 1);
    void Zerar();
    void Inicializar();

    // Ask the printer; only on serial and TCP ports.
    TFiscalPosPrinterStatus LerStatusImpressora(
        std::chrono::milliseconds tempo = std::chrono::milliseconds(500));
    std::string LerInfoImpressora(std::chrono::milliseconds tempo = std::chrono::milliseconds(500));

    std::vector<std::string> GetTagsNaoSuportadas() const;

    // The bytes a print of `texto` would carry (code page and tags, no initialisation): no port needed.
    // Settings blocks in the text do change the settings, as in a print.
    std::string CodificarTexto(const std::string& texto, bool decodificarTags = true,
                               bool codificarPagina = true);

  private:
    std::string ConverterPagina(const std::string& texto) const;
    std::string TraduzirTexto(const std::string& texto, bool decodificarTags, bool& zerou);
    void AbrirParaImprimir();
    void Enviar(std::string bytes, bool zerou);  // port open
    void EscreverPorta(std::string_view bytes);
    void Log(std::string_view oque, std::string_view bytes) const;
    std::string Perguntar(std::string_view pedido, std::size_t bytesResposta,
                          std::chrono::milliseconds tempo);
    void ChecarPortaLeitura();

    TFiscalPosPrinterModelo modelo_ = TFiscalPosPrinterModelo::ppTexto;
    std::string porta_;
    int colunasFonteNormal_ = 48;
    std::uint8_t espacoEntreLinhas_ = 0;
    int linhasEntreCupons_ = 0;
    bool cortaPapel_ = false;
    TFiscalPosPaginaCodigo paginaDeCodigo_ = TFiscalPosPaginaCodigo::pc850;
    TFiscalPosConfigBarras configBarras_;
    TFiscalPosConfigQRCode configQRCode_;
    TFiscalPosConfigLogo configLogo_;
    TFiscalPosConfigGaveta configGaveta_;
    bool controlePorta_ = false;
    bool traduzirTags_ = true;
    bool ignorarTags_ = false;
    std::string arqLog_;
    int linhasBuffer_ = 0;
    platform::SerialSettings configSerial_;
    std::chrono::milliseconds tempoLimite_{500};
    platform::PortHook ganchoPorta_;
    TFabricaPorta fabricaPorta_;
    TOnEnviarDados onEnviarDados_;

    std::unique_ptr<EscPosEpson> comandos_;
    std::unique_ptr<EscPosEpson> comandosTexto_;  // for IgnorarTags
    std::unique_ptr<platform::Port> port_;
    bool inicializado_ = false;
    TFiscalPosPrinterBuffer buffer_;
};

}  // namespace sat
