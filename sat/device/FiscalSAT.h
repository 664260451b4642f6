#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "sat/device/Componente.h"
#include "sat/device/FiscalSATConfig.h"
#include "sat/device/FiscalSATConfigArquivos.h"
#include "sat/device/FiscalSATResposta.h"
#include "sat/device/FiscalSATStatus.h"
#include "sat/device/Rede.h"

namespace cfe {
class TCFe;
class TCFeCanc;
}  // namespace cfe

namespace sat {

class TFiscalSATClass;
class TFiscalSATExtratoClass;
class TFiscalSATMailClass;

enum class TFiscalSATModelo { satNenhum, satDinamico_cdecl, satDinamico_stdcall };

// The SAT component: the program's only gateway to the SAT device. It owns its
// configuration objects, the sale and cancellation documents, the parsed
// answer, the device status and network settings, and one binding object
// (TFiscalSATClass or a run-time binding) that owns the loaded library. It
// links, without owning, a receipt component (Extrato). Main thread only.
//
// Every device operation draws a session number, asks OnGetcodigoDeAtivacao
// for the activation code, calls the library, converts the answer from
// Config.PaginaDeCodigo, keeps it in RespostaComando, parses it into Resposta
// and logs command and answer (activation codes and passwords masked).
// Failures raise EFiscalSATErro; a refusal by the device is only a return code.
class TFiscalSAT : public TComponente {
  public:
    TFiscalSAT();
    ~TFiscalSAT() override;

    // --- Properties -------------------------------------------------------
    TFiscalSATModelo Modelo() const { return modelo_; }
    // Raises "Não é possível mudar o Modelo com o SAT Inicializado" while initialised.
    void SetModelo(TFiscalSATModelo modelo);
    std::string ModeloStr() const;

    // Full path of the SAT library; a value naming only a folder gets "SAT.DLL".
    const std::string& NomeDLL() const { return nomeDLL_; }
    void SetNomeDLL(const std::string& nome);

    // Command log file (Windows-1252 text); empty: no file.
    const std::string& ArqLOG() const { return arqLOG_; }
    void SetArqLOG(const std::string& arquivo) { arqLOG_ = arquivo; }

    bool Inicializado() const { return inicializado_; }
    void SetInicializado(bool valor);

    int numeroSessao() const { return numeroSessao_; }
    // Asked from OnGetcodigoDeAtivacao / OnGetsignAC at each use; empty without a handler.
    std::string codigoDeAtivacao() const;
    std::string signAC() const;

    // The last answer after code-page conversion.
    const std::string& RespostaComando() const { return respostaComando_; }

    // Prefix that turns a 44-digit key into the cancellation's chCanc ("CFe").
    const std::string& PrefixoCFe() const { return prefixoCFe_; }
    void SetPrefixoCFe(const std::string& prefixo) { prefixoCFe_ = prefixo; }

    TFiscalSATConfig& Config() { return config_; }
    const TFiscalSATConfig& Config() const { return config_; }
    TFiscalSATConfigArquivos& ConfigArquivos() { return configArquivos_; }
    const TFiscalSATConfigArquivos& ConfigArquivos() const { return configArquivos_; }
    TRede& Rede() { return rede_; }
    TFiscalSATResposta& Resposta() { return resposta_; }
    const TFiscalSATResposta& Resposta() const { return resposta_; }
    TFiscalSATStatus& Status() { return status_; }
    const TFiscalSATStatus& Status() const { return status_; }
    cfe::TCFe& CFe() { return *cfe_; }
    const cfe::TCFe& CFe() const { return *cfe_; }
    cfe::TCFeCanc& CFeCanc() { return *cfeCanc_; }
    const cfe::TCFeCanc& CFeCanc() const { return *cfeCanc_; }

    // The current binding object (replaced when Modelo changes).
    TFiscalSATClass& SAT() { return *sat_; }

    // Receipt component (not owned); the link is mutual, see TFiscalSATExtratoClass.
    TFiscalSATExtratoClass* Extrato() const { return extrato_; }
    void SetExtrato(TFiscalSATExtratoClass* extrato);

    // Mail component used by EnviarEmail only (not owned; dropped when it is destroyed).
    TFiscalSATMailClass* MAIL() const { return mail_; }
    void SetMAIL(TFiscalSATMailClass* mail);

    // --- Events (optional; an empty function means the default behaviour) --
    std::function<void(std::string& Chave)> OnGetcodigoDeAtivacao;
    std::function<void(std::string& Chave)> OnGetsignAC;
    std::function<void(int& NumeroSessao)> OnGetNumeroSessao;
    std::function<void(const std::string& Linha, bool& Tratado)> OnGravarLog;
    std::function<void(const std::string& dadosVenda, std::string& Resposta)> OnEnviarDadosVenda;
    std::function<void(const std::string& dadosCancelamento, std::string& Resposta)> OnCancelarUltimaVenda;
    std::function<void(std::string& Resposta)> OnConsultarSAT;
    std::function<void(std::string& Resposta)> OnConsultaStatusOperacional;
    std::function<void(std::string& Resposta)> OnExtrairLogs;
    std::function<void(const std::string& NumeroSessao, std::string& Resposta)> OnConsultarNumeroSessao;
    std::function<void(int Codigo, const std::string& Mensagem)> OnMensagemSEFAZ;
    std::function<void(std::string& Path, const std::string& CNPJ, rtl::TDateTime Data)> OnCalcPath;

    // --- Life cycle ---------------------------------------------------------
    // Raises "Modelo de SAT não definido" for satNenhum and the loading errors
    // ("Arquivo não encontrado: ...", "Erro ao carregar a função: ..."); on
    // failure the component stays not initialised.
    void Inicializar();
    void DesInicializar();

    // Draws numeroSessao uniformly from 0 to 999998; OnGetNumeroSessao may replace it.
    void GerarnumeroSessao();

    // One line of the command log (OnGravarLog first; else appended to ArqLOG).
    void DoLog(const std::string& texto);

    // --- Sale, cancellation and files ---------------------------------------
    // Clears the document (CFe when ACFe is null) and fills identity and issuer from Config.
    void InicializaCFe(cfe::TCFe* ACFe = nullptr);

    // Sends CFe in its application-tags form.
    std::string EnviarDadosVenda();
    std::string EnviarDadosVenda(const std::string& dadosVenda);
    // Code 6000 / 7000: reads field 6 (Base64) into CFe / CFeCanc and saves it when configured.
    void DecodificaRetorno6000();
    void DecodificaRetorno7000();
    // Saves CFe's stored XML in the sales folder ("AD" + key + ".xml", the path rule of
    // ConfigArquivos); returns the file. What DecodificaRetorno6000 does when SalvarCFe is on.
    std::string GravarCFeVenda();

    void CFe2CFeCanc();
    // Cancels the coupon in CFe.
    std::string CancelarUltimaVenda();
    std::string CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento);

    std::string ConsultarSAT();
    // Code 10000 fills Status and the network part of Rede.
    std::string ConsultarStatusOperacional();
    std::string ConsultarNumeroSessao(int cNumeroDeSessao);
    std::string TesteFimAFim(const std::string& dadosVenda);

    // Code 15000: the device log decoded into a file, a list of lines or a stream.
    std::string ExtrairLogs(const std::string& NomeArquivo);
    std::string ExtrairLogs(std::vector<std::string>& Linhas);
    std::string ExtrairLogs(std::ostream& Destino);

    std::string AtivarSAT(int subComando, const std::string& CNPJ, int cUF);
    std::string AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs);
    std::string ComunicarCertificadoICPBRASIL(const std::string& certificado);
    // With data: reads it into Rede and sends it; without: sends Rede's own XML.
    std::string ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao = std::string());
    // Empty codigoDeAtivacaoOuEmergencia: the event's activation code is used.
    std::string TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int opcao,
                                       const std::string& novoCodigo);
    std::string AtualizarSoftwareSAT();
    std::string BloquearSAT();
    std::string DesbloquearSAT();

    // Folder (CalcPath) + name (prefix + key when empty) + suffix + ".xml";
    // the folder is created with its parents when missing.
    std::string CalcCFeNomeArq(const std::string& Pasta, const std::string& NomeArquivo = std::string(),
                               const std::string& Sufixo = std::string());
    std::string CalcCFeCancNomeArq(const std::string& Pasta, const std::string& NomeArquivo = std::string(),
                                   const std::string& Sufixo = std::string());

    // Sends CFe as "AD" + key + ".xml" through MAIL to `para` (split at ";"
    // when it holds one, else at ","); raises "Componente FiscalMail não
    // associado" without a mail component.
    void EnviarEmail(const std::string& para, const std::string& assunto = std::string(),
                     const std::vector<std::string>& mensagem = {});

    // Hand-off to Extrato after checking the link and that a document is loaded.
    void ImprimirExtrato();
    void ImprimirExtratoResumido();
    void ImprimirExtratoCancelamento();

  private:
    void IniciaComando();
    std::string FinalizaComando(const std::string& resposta);
    std::string CodificarXML(const std::string& xml) const;
    void GravarXML(const std::string& arquivo, const std::string& conteudo, const char* mensagemLog);
    std::string NomeEnvio() const;
    // The common start of a sale or end-to-end test: checks and encodes the
    // sale XML, starts the command and keeps the sent copy when asked to.
    std::string IniciaEnvioVenda(const std::string& dadosVenda, const std::string& prefixoComando,
                                 const char* sufixoArquivo, const char* mensagemLog);
    std::string ExtrairLogsTexto();
    void LerStatusOperacional();
    void VerificarExtrato() const;

    TFiscalSATModelo modelo_ = TFiscalSATModelo::satNenhum;
    std::string nomeDLL_;
    std::string arqLOG_;
    bool inicializado_ = false;
    int numeroSessao_ = 0;
    std::string respostaComando_;
    std::string comando_;
    std::string prefixoCFe_ = "CFe";

    TFiscalSATConfig config_;
    TFiscalSATConfigArquivos configArquivos_;
    TRede rede_;
    TFiscalSATResposta resposta_;
    TFiscalSATStatus status_;
    std::unique_ptr<cfe::TCFe> cfe_;
    std::unique_ptr<cfe::TCFeCanc> cfeCanc_;
    std::unique_ptr<TFiscalSATClass> sat_;
    TFiscalSATExtratoClass* extrato_ = nullptr;
    TFiscalSATMailClass* mail_ = nullptr;
    std::mt19937 gerador_;
};

}  // namespace sat
