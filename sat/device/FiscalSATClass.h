#pragma once

#include <string>

namespace sat {

class TFiscalSAT;

// Base of the bindings to the SAT library. Owned by a TFiscalSAT (which it
// keeps a reference to for NomeDLL) and replaced whenever the model changes.
// In this base no library exists: every device operation raises
// EFiscalSATErro naming the operation and the model.
//
// Each device operation receives the session number and activation code that
// the owning component drew and obtained for this call, then the library
// function's own arguments, and returns the library's answer as raw bytes.
class TFiscalSATClass {
  public:
    // Raises "Essa Classe deve ser instanciada por TFiscalSAT" without an owner.
    explicit TFiscalSATClass(TFiscalSAT* owner);
    virtual ~TFiscalSATClass();

    TFiscalSATClass(const TFiscalSATClass&) = delete;
    TFiscalSATClass& operator=(const TFiscalSATClass&) = delete;

    virtual std::string GetModeloStr() const;
    virtual void LoadDLLFunctions();
    virtual void Inicializar();
    virtual void DesInicializar();

    virtual std::string AssociarAssinatura(int numeroSessao, const std::string& codigoDeAtivacao,
                                           const std::string& CNPJvalue, const std::string& assinaturaCNPJs);
    virtual std::string AtivarSAT(int numeroSessao, int subComando, const std::string& codigoDeAtivacao,
                                  const std::string& CNPJ, int cUF);
    virtual std::string AtualizarSoftwareSAT(int numeroSessao, const std::string& codigoDeAtivacao);
    virtual std::string BloquearSAT(int numeroSessao, const std::string& codigoDeAtivacao);
    virtual std::string CancelarUltimaVenda(int numeroSessao, const std::string& codigoDeAtivacao,
                                            const std::string& chave, const std::string& dadosCancelamento);
    virtual std::string ComunicarCertificadoICPBRASIL(int numeroSessao, const std::string& codigoDeAtivacao,
                                                      const std::string& certificado);
    virtual std::string ConfigurarInterfaceDeRede(int numeroSessao, const std::string& codigoDeAtivacao,
                                                  const std::string& dadosConfiguracao);
    virtual std::string ConsultarNumeroSessao(int numeroSessao, const std::string& codigoDeAtivacao,
                                              int cNumeroDeSessao);
    virtual std::string ConsultarSAT(int numeroSessao);
    virtual std::string ConsultarStatusOperacional(int numeroSessao, const std::string& codigoDeAtivacao);
    virtual std::string DesbloquearSAT(int numeroSessao, const std::string& codigoDeAtivacao);
    virtual std::string EnviarDadosVenda(int numeroSessao, const std::string& codigoDeAtivacao,
                                         const std::string& dadosVenda);
    virtual std::string ExtrairLogs(int numeroSessao, const std::string& codigoDeAtivacao);
    virtual std::string TesteFimAFim(int numeroSessao, const std::string& codigoDeAtivacao,
                                     const std::string& dadosVenda);
    virtual std::string TrocarCodigoDeAtivacao(int numeroSessao, const std::string& codigoDeAtivacao,
                                               int opcao, const std::string& novoCodigo,
                                               const std::string& confNovoCodigo);

  protected:
    virtual void UnLoadDLLFunctions();

    TFiscalSAT& Owner() const { return *owner_; }

    // Raises "Procedure: <nome> \r\n não implementada para o SAT: <modelo>" and the note.
    [[noreturn]] void ErroAbstract(const std::string& nomeProcedure) const;

  private:
    TFiscalSAT* owner_;
};

}  // namespace sat
