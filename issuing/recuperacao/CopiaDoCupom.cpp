/*
 * The SAT component's own copy setting is saved and switched off for this object's lifetime, and
 * Guarda makes that copy itself once the coupon is recorded.
 */
#include "issuing/recuperacao/CopiaDoCupom.h"

#include <exception>
#include <stdexcept>

#include "issuing/recuperacao/EtapaEnvio.h"
#include "sat/cfe/CFe.h"
#include "sat/device/FiscalSAT.h"

namespace issuing {

TCopiaDoCupom::TCopiaDoCupom(sat::TFiscalSAT& sat) : sat_(sat), salvar_(sat.ConfigArquivos().SalvarCFe) {
    sat_.ConfigArquivos().SalvarCFe = false;
}

TCopiaDoCupom::~TCopiaDoCupom() {
    sat_.ConfigArquivos().SalvarCFe = salvar_;
}

std::string TCopiaDoCupom::Guarda(db::Connection& conexao, int idPedido) {
    // salvar_ holds the setting from before construction, because the component's own setting now
    // reads false.
    if (!salvar_) return {};
    try {
        return sat_.GravarCFeVenda();
    } catch (const std::exception& erro) {
        // The stage is written before the new error is thrown, so the sale stays marked
        // CopiaPendente even though the caller only gets the message.
        GravaEtapa(conexao, idPedido, EtapaEnvio::CopiaPendente);
        throw std::runtime_error("O cupom " + sat_.CFe().infCFe.ID +
                                 " foi emitido e registrado, mas a cópia dele em SAT/CFeVenda não foi "
                                 "guardada: " +
                                 erro.what() + "\nO monitor tenta de novo a cada ciclo; confira a pasta.");
    }
}

}  // namespace issuing
