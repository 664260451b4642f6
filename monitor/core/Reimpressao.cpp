// The technician's reprint of a receipt: the only way a receipt is printed a second time.
#include <exception>
#include <stdexcept>
#include <string>

#include "data/recordset/Connection.h"
#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "monitor/core/EstadoMonitor.h"
#include "sat/cfe/CFe.h"

namespace monitor {

namespace {

// The copy in SAT/CFeVenda was kept when the coupon was issued: a reprint does not write it again.
class SemCopiaDoCupom {
  public:
    // Keeps the current SalvarCFe setting and switches it off for as long as this object lives, so
    // decoding the stored response writes no new copy of the coupon.
    explicit SemCopiaDoCupom(sat::TFiscalSAT& sat) : sat_(sat), salvar_(sat.ConfigArquivos().SalvarCFe) {
        sat_.ConfigArquivos().SalvarCFe = false;
    }
    // Puts the kept setting back. This also runs on unwinding, so a throw from CarregarRetorno or
    // DecodificaRetorno6000 still leaves the setting as it was.
    ~SemCopiaDoCupom() { sat_.ConfigArquivos().SalvarCFe = salvar_; }
    SemCopiaDoCupom(const SemCopiaDoCupom&) = delete;
    SemCopiaDoCupom& operator=(const SemCopiaDoCupom&) = delete;

  private:
    sat::TFiscalSAT& sat_;
    bool salvar_;
};

}  // namespace

// Returns true only once the summary extract has been sent to print. Every std::exception on the
// way is shown through MostraErro and becomes false, so callers never see an exception.
bool MonitorSAT::Reimprime(const std::string& numero) {
    Estado& e = *estado_;
    ModulosMonitor& m = e.modulos;
    sat::TFiscalSAT& sat = m.fiscal->FiscalSAT1;
    try {
        CarregaEmpresa();
        issuing::AjustaFiscalSAT(*m.zarvell, m.config, *m.fiscal, e.pastaPrograma);
        issuing::PrepararImpressao(*m.zarvell, m.config, *m.fiscal, e.pastaPrograma);
        const std::string caixa = m.PAFECF().gCaixa;
        // Sorted newest first by p.id, so rows[0] is the latest order with this number, company
        // and terminal that has a key. The left join keeps such an order even when NFE_XML holds
        // no response, and the null check below reports that case separately.
        const db::RowSet venda = Ctx().conexao->Select(
            "select p.id, p.chave_nfe, x.arquivo from pedido p left join nfe_xml x on x.chave = p.chave_nfe "
            "where p.numdav = ? and p.idempresa = ? and p.caixa = ? and p.chave_nfe is not null "
            "and p.chave_nfe <> '' order by p.id desc",
            {numero, std::int64_t{Ctx().idEmpresa}, caixa});
        if (venda.rows.empty())
            throw std::runtime_error("O pedido número " + numero + " do caixa " + caixa + " da empresa " +
                                     std::to_string(Ctx().idEmpresa) +
                                     " não tem cupom emitido registrado: não há extrato a reimprimir.");
        const std::string id = db::ValueToText(venda.rows[0][0]);
        const std::string chave = db::ValueToText(venda.rows[0][1]);
        if (db::IsNull(venda.rows[0][2]))
            throw std::runtime_error("A resposta do SAT ao cupom " + chave + " do pedido número " + numero +
                                     " não está guardada no banco (NFE_XML): o extrato não pode ser "
                                     "reimpresso daqui.");
        {
            // Scoped so that the copy setting comes back right after decoding, before the key
            // check and the print.
            SemCopiaDoCupom semCopia(sat);
            sat.Resposta().CarregarRetorno(db::ValueToText(venda.rows[0][2]));
            sat.DecodificaRetorno6000();
        }
        // The coupon decoded from the stored response must carry the order's registered key;
        // otherwise nothing is printed.
        if (sat.CFe().infCFe.ID != chave)
            throw std::runtime_error("A resposta guardada do pedido número " + numero + " traz o cupom " +
                                     sat.CFe().infCFe.ID + ", não o registrado " + chave +
                                     ": o extrato não foi reimpresso.");
        sat.ImprimirExtratoResumido();
        e.visor.AdicionaLinha("Extrato reimpresso do pedido: " + id + " (número " + numero + ", chave " +
                              chave + ")");
        return true;
    } catch (const std::exception& erro) {
        MostraErro(erro);
        return false;
    }
}

}  // namespace monitor
