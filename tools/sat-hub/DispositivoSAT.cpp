/*
 * Turns one hub call into one call of the device library. Chama picks the binding's method by the
 * function's path, reads the form fields it needs through the callback, and passes the call's
 * session with the activation code held in codigo_. The constructor sets up the binding with the
 * library file and calling convention, then loads the same file a second time just to look up
 * ConsultarUltimaSessaoFiscal. TrocaCodigo replaces codigo_ only after the device accepts the
 * change, and passes the new code on through aoTrocarCodigo. Number fields are parsed strictly, so
 * a bad value throws before the device is called.
 */
#include "tools/sat-hub/DispositivoSAT.h"

#include <stdexcept>

#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATClass.h"
#include "sat/device/FiscalSATResposta.h"

namespace sathub {

namespace {

// The whole field must be an int. "12" gives 12. "12a" stops with fim at 2 of 3, and an empty or
// out-of-range text makes stoi throw. Each of these ends in the same invalid_argument naming the
// field.
int Inteiro(const CampoDaChamada& campo, std::string_view nome) {
    const std::string texto = campo(nome);
    try {
        std::size_t fim = 0;
        const int v = std::stoi(texto, &fim);
        if (fim == texto.size()) return v;
    } catch (const std::exception&) {
    }
    throw std::invalid_argument("o campo " + std::string(nome) + " deve ser um número inteiro");
}

}  // namespace

DispositivoSAT::DispositivoSAT(const std::string& biblioteca, bool cdecl, std::string codigoAtivacao)
    : sat_(std::make_unique<sat::TFiscalSAT>()), codigo_(std::move(codigoAtivacao)) {
    sat_->SetModelo(cdecl ? sat::TFiscalSATModelo::satDinamico_cdecl
                          : sat::TFiscalSATModelo::satDinamico_stdcall);
    sat_->SetNomeDLL(biblioteca);
    sat_->SetInicializado(true);
    // The binding is asked for the name it now holds, so both loads read the same file. If this
    // load fails, ultimaSessaoFiscal_ stays null and UltimaSessaoFiscal refuses instead of
    // calling.
    if (biblioteca_.Load(sat_->NomeDLL()))
        ultimaSessaoFiscal_ =
            reinterpret_cast<UltimaSessao>(biblioteca_.Symbol("ConsultarUltimaSessaoFiscal"));
}

DispositivoSAT::~DispositivoSAT() = default;

std::string DispositivoSAT::UltimaSessaoFiscal(int sessao) {
    if (ultimaSessaoFiscal_ == nullptr)
        return LinhaDeRecusa(
            sessao, 11, 99,
            "a biblioteca deste SAT não tem ConsultarUltimaSessaoFiscal; use ConsultarNumeroSessao");
    // The function takes a non-const char*, so it gets a copy, not the buffer of the code held
    // here.
    std::string codigo = codigo_;
    const char* resposta = ultimaSessaoFiscal_(sessao, codigo.data());
    // A null answer becomes an empty line.
    return resposta != nullptr ? std::string(resposta) : std::string();
}

std::string DispositivoSAT::Chama(const FuncaoHub& funcao, int sessao, const CampoDaChamada& campo) {
    sat::TFiscalSATClass& d = sat_->SAT();
    const std::string& c = codigo_;
    const std::string_view f = funcao.caminho;
    // Each supported path is compared in turn, and the first match calls the device. Fields the
    // caller left out reach the device as empty strings.
    if (f == "ativarsat")
        return d.AtivarSAT(sessao, Inteiro(campo, "tipo_certificado"), c, campo("cnpj"),
                           Inteiro(campo, "codigo_uf"));
    if (f == "comunicarcertificadoicpbrasil")
        return d.ComunicarCertificadoICPBRASIL(sessao, c, campo("certificado"));
    if (f == "enviardadosvenda") return d.EnviarDadosVenda(sessao, c, campo("dados_venda"));
    if (f == "cancelarultimavenda")
        return d.CancelarUltimaVenda(sessao, c, campo("chave_cfe"), campo("dados_cancelamento"));
    if (f == "consultarsat") return d.ConsultarSAT(sessao);
    if (f == "testefimafim") return d.TesteFimAFim(sessao, c, campo("dados_venda"));
    if (f == "consultarstatusoperacional") return d.ConsultarStatusOperacional(sessao, c);
    if (f == "consultarnumerosessao")
        return d.ConsultarNumeroSessao(sessao, c, Inteiro(campo, "numero_sessao"));
    if (f == "configurarinterfacederede")
        return d.ConfigurarInterfaceDeRede(sessao, c, campo("configuracao"));
    if (f == "associarassinatura")
        return d.AssociarAssinatura(sessao, c, campo("sequencia_cnpj"), campo("assinatura_ac"));
    if (f == "atualizarsoftwaresat") return d.AtualizarSoftwareSAT(sessao, c);
    if (f == "extrairlogs") return d.ExtrairLogs(sessao, c);
    if (f == "bloquearsat") return d.BloquearSAT(sessao, c);
    if (f == "desbloquearsat") return d.DesbloquearSAT(sessao, c);
    if (f == "trocarcodigodeativacao") return TrocaCodigo(sessao, campo);
    if (f == "consultarultimasessaofiscal") return UltimaSessaoFiscal(sessao);
    // The caller turns this invalid_argument into an HTTP 400, as it does for a bad number field.
    throw std::invalid_argument("função desconhecida: " + std::string(funcao.nome));
}

// The public API gives the new code once; the device wants it twice. Option 2
// unlocks with the emergency code the caller sends instead of the one held here.
std::string DispositivoSAT::TrocaCodigo(int sessao, const CampoDaChamada& campo) {
    // A bad opcao throws here, before anything is sent to the device.
    const int opcao = Inteiro(campo, "opcao");
    const std::string novo = campo("novo_codigo_ativacao");
    // Option 2 sends the caller's emergency code. Any other option sends the held code.
    const std::string atual = opcao == 2 ? campo("codigo_emergencia") : codigo_;
    std::string resposta = sat_->SAT().TrocarCodigoDeAtivacao(sessao, atual, opcao, novo, novo);
    sat::TFiscalSATResposta r;
    r.CarregarRetorno(resposta);
    // Only on return code 18000 does codigo_ change. A refused change leaves the old code for
    // every later call.
    if (r.codigoDeRetorno == 18000) {
        codigo_ = novo;
        if (aoTrocarCodigo) aoTrocarCodigo(novo);
    }
    return resposta;
}

}  // namespace sathub
