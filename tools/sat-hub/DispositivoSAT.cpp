#include "tools/sat-hub/DispositivoSAT.h"

#include <stdexcept>

#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATClass.h"
#include "sat/device/FiscalSATResposta.h"

namespace sathub {

namespace {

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
    std::string codigo = codigo_;
    const char* resposta = ultimaSessaoFiscal_(sessao, codigo.data());
    return resposta != nullptr ? std::string(resposta) : std::string();
}

std::string DispositivoSAT::Chama(const FuncaoHub& funcao, int sessao, const CampoDaChamada& campo) {
    sat::TFiscalSATClass& d = sat_->SAT();
    const std::string& c = codigo_;
    switch (funcao.familia * 100 + (funcao.nome == "ConsultarUltimaSessaoFiscal" ? 1 : 0)) {
        case 400:
            return d.AtivarSAT(sessao, Inteiro(campo, "tipo_certificado"), c, campo("cnpj"),
                               Inteiro(campo, "codigo_uf"));
        case 500:
            return d.ComunicarCertificadoICPBRASIL(sessao, c, campo("certificado"));
        case 600:
            return d.EnviarDadosVenda(sessao, c, campo("dados_venda"));
        case 700:
            return d.CancelarUltimaVenda(sessao, c, campo("chave_cfe"), campo("dados_cancelamento"));
        case 800:
            return d.ConsultarSAT(sessao);
        case 900:
            return d.TesteFimAFim(sessao, c, campo("dados_venda"));
        case 1000:
            return d.ConsultarStatusOperacional(sessao, c);
        case 1100:
            return d.ConsultarNumeroSessao(sessao, c, Inteiro(campo, "numero_sessao"));
        case 1101:
            return UltimaSessaoFiscal(sessao);
        case 1200:
            return d.ConfigurarInterfaceDeRede(sessao, c, campo("configuracao"));
        case 1300:
            return d.AssociarAssinatura(sessao, c, campo("sequencia_cnpj"), campo("assinatura_ac"));
        case 1400:
            return d.AtualizarSoftwareSAT(sessao, c);
        case 1500:
            return d.ExtrairLogs(sessao, c);
        case 1600:
            return d.BloquearSAT(sessao, c);
        case 1700:
            return d.DesbloquearSAT(sessao, c);
        case 1800: {
            const int opcao = Inteiro(campo, "opcao");
            const std::string novo = campo("novo_codigo_ativacao");
            const std::string atual = opcao == 2 ? campo("codigo_emergencia") : c;
            std::string resposta = d.TrocarCodigoDeAtivacao(sessao, atual, opcao, novo, novo);
            sat::TFiscalSATResposta r;
            r.CarregarRetorno(resposta);
            if (r.codigoDeRetorno == 18000) {
                codigo_ = novo;
                if (aoTrocarCodigo) aoTrocarCodigo(novo);
            }
            return resposta;
        }
        default:
            throw std::invalid_argument("função desconhecida: " + std::string(funcao.nome));
    }
}

}  // namespace sathub
