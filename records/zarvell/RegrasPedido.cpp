// The rules of a sale header: the defaults of a new header, the operator's
// sale number, and the checks and derived values of every save.
#include <exception>

#include "data/modules/LibraryDb.h"
#include "data/recordset/CalculaMD5Registro.h"
#include "data/recordset/GravaAlteracoes.h"
#include "data/util/Library.h"
#include "records/common/Recusa.h"
#include "records/zarvell/DmZarvell.h"

namespace records {

namespace {

// The sale type and return flag of the header's classification. A
// classification that does not exist counts as a plain sale without a return
// flag, rather than as whatever row the list happens to stand on.
struct Classificacao {
    // encontrada is set only when the list's Locate succeeds. Otherwise tipo stays 0 and devolucao
    // stays empty.
    bool encontrada = false;
    std::int64_t tipo = 0;
    std::string devolucao;
};

}  // namespace

// The closed-month check comes first, before any id is drawn. Date, hour and that check all use
// the single ctx.Agora() reading, so they cannot straddle midnight.
void TDmZarvell::CdsPedidosNewRecord(db::TClientDataSet& ds) {
    const rtl::TDateTime agora = ctx.Agora();
    if (db::MesFechado(ctx, rtl::DateOf(agora)))
        Recusa(ctx.Ui(), "Não é permitido movimentação de pedidos para o mes fechado!!!");
    const int id = db::ProximoID(ctx, "PEDIDO");
    ds.FieldByName("ID").SetAsInteger(id);
    // Sequential mode pads the id to 10 with util::CompletaZeros. Otherwise the operator is asked,
    // and the answer is ignored, so a cancelled box leaves the new header without a number.
    if (NUMPED_SEQ == "S")
        ds.FieldByName("PEDIDO_NUM").SetAsString(util::CompletaZeros(std::to_string(id), 10));
    else
        InformaNumped();
    ds.FieldByName("DATA_PEDIDO").SetAsDateTime(rtl::DateOf(agora));
    ds.FieldByName("HORA_PEDIDO").SetAsDateTime(rtl::TimeOf(agora));
    ds.FieldByName("IDEMPRESA").SetAsInteger(ctx.idEmpresa);
    for (const char* coluna :
         {"VALOR", "VALOR_REAL", "DESCONTO", "ACRESCIMO", "OUTRAS_DESPESAS", "VALOR_TOTAL", "MARGEM_VENDA"})
        ds.FieldByName(coluna).SetAsFloat(0);
    // Configuracao gives 0 for each of these when no configuration row is current.
    ds.FieldByName("TIPODOC").SetAsInteger(Configuracao("TIPODOC_PADRAO"));
    ds.FieldByName("IDCLIENTE").SetAsInteger(Configuracao("CLIENTE_PADRAO"));
    ds.FieldByName("ID_VENDEDOR").SetAsInteger(Configuracao("VENDEDOR_PADRAO"));
    ds.FieldByName("ID_CLASSIFICACAO").SetAsInteger(Configuracao("CLASSIFICA_PADRAO"));
    ds.FieldByName("ID_FORMAPAG").SetAsInteger(Configuracao("FORMAPAG_PADRAO"));
    for (const char* coluna :
         {"CONFIRMADA", "ENTREGUE", "CANCELADO", "DAV", "ABASTECIMENTO", "DEVOLUCAO", "NOTAMANUAL"})
        ds.FieldByName(coluna).SetAsString("N");
    for (const char* coluna : {"DAV_IMPRESSO", "ID_MESA", "CER", "STATUS_ABASTEC", "COO", "CCF", "GNF"})
        ds.FieldByName(coluna).SetAsInteger(0);
    ds.FieldByName("VALOR_CARGA_TRIB").SetAsFloat(0);
    sNumItem = 0;
}

// Keeps re-asking while the number exists. Each box shows the previous entry, padded to 6 rather
// than the sequential 10. Cancelling returns false, and the warning appears only when the header
// still has no number.
bool TDmZarvell::InformaNumped() {
    std::string entrada;
    for (;;) {
        const auto resposta = ctx.Ui().InputBox("Número do Pedido", "Informe o Numero do Pedido", entrada);
        if (!resposta) {
            if (!Aparado(CdsPedidos.FieldByName("PEDIDO_NUM").AsString()).empty()) return false;
            ctx.Ui().ShowWarning("Será necessário informar o número do pedido para inserir dados!!!");
            return false;
        }
        entrada = *resposta;
        try {
            const std::string numero = util::CompletaZeros(entrada, 6);
            if (db::ExisteNumeroPedido(ctx, numero)) {
                ctx.Ui().ShowWarning("Pedido já cadastrado no aplicativo. verifique!!!");
                continue;
            }
            // A header being appended takes the number and is saved by its
            // caller once its defaults are filled: saving it here would only
            // run into the customer check. A stored header is saved at once.
            const bool novo = CdsPedidos.State() == db::TDataSetState::dsInsert;
            // A stored header not yet in edit is put into edit, then saved at once by
            // db::GravaAlteracoes.
            if (!novo && CdsPedidos.State() != db::TDataSetState::dsEdit) CdsPedidos.Edit();
            CdsPedidos.FieldByName("PEDIDO_NUM").SetAsString(numero);
            if (!novo) db::GravaAlteracoes(ctx, CdsPedidos);
            return true;
        } catch (const std::exception&) {
            ctx.Ui().ShowError("Erro ao informar o número do pedido");
            return false;
        }
    }
}

// Refuses negative amounts, fills the classification fields, checks the customer and sums the
// stored items' taxes. It then sets pre-sale and DAV numbers on open headers, marks the row
// unsynchronised and hashes it last.
void TDmZarvell::CdsPedidosBeforePost(db::TClientDataSet& ds) {
    if (ds.FieldByName("DESCONTO").AsFloat() < 0 || ds.FieldByName("ACRESCIMO").AsFloat() < 0 ||
        ds.FieldByName("VALOR").AsFloat() < 0)
        Recusa(ctx.Ui(), "Não é permitido valores negativos!!!");

    // The classification list is loaded once, at the first save after start.
    if (!CdsPedidoClass.Active()) Dados_PedidoClassificacao(1, 0, false);
    Classificacao classe;
    const db::TField& idClassificacao = ds.FieldByName("ID_CLASSIFICACAO");
    // When the classification is found, its NATOP, MODELO and TIPO are copied. When it is not,
    // only NATOP gets the default text, and MODELO and TIPO_PEDIDO keep their values.
    if (!idClassificacao.IsNull() && CdsPedidoClass.Locate("ID", idClassificacao.AsValue())) {
        classe.encontrada = true;
        classe.tipo = CdsPedidoClass.FieldByName("TIPO").AsInteger();
        classe.devolucao = Aparado(CdsPedidoClass.FieldByName("DEVOLUCAO").AsString());
        ds.FieldByName("NATOP").SetAsString(CdsPedidoClass.FieldByName("NATOP").AsString());
        ds.FieldByName("MODELO").SetAsString(CdsPedidoClass.FieldByName("MODELO").AsString());
        ds.FieldByName("TIPO_PEDIDO").SetAsInteger(classe.tipo);
    } else {
        ds.FieldByName("NATOP").SetAsString("VENDA DE MERCADORIAS");
    }
    // The header's DEVOLUCAO is overwritten only by a non-empty classification value.
    if (!classe.devolucao.empty()) ds.FieldByName("DEVOLUCAO").SetAsString(classe.devolucao);

    const db::TField& cliente = ds.FieldByName("IDCLIENTE");
    // Type 3 refuses the configured default customer. Every type refuses a null or negative
    // customer, while customer 0 passes this check.
    if (classe.tipo == 3 && cliente.AsInteger() == Configuracao("CLIENTE_PADRAO"))
        Recusa(ctx.Ui(), "Não é permitido DAV com cliente padrão!!!");
    if (cliente.IsNull() || cliente.AsInteger() < 0) Recusa(ctx.Ui(), "É necessário informar o cliente!!!");

    ValoresTributarios totais;
    // Only items already stored in the database are summed, so an item not yet posted is missing
    // from these header totals.
    if (RetornaValoresTributarios(totais, static_cast<int>(ds.FieldByName("ID").AsInteger()))) {
        ds.FieldByName("BASE_ICMS").SetAsFloat(totais.base_icms);
        ds.FieldByName("VALOR_ICMS").SetAsFloat(totais.valor_icms);
        ds.FieldByName("BASE_ICMS_ST").SetAsFloat(totais.base_icms_st);
        ds.FieldByName("VALOR_ICMS_ST").SetAsFloat(totais.valor_icms_st);
        ds.FieldByName("BASE_PIS").SetAsFloat(totais.base_pis);
        ds.FieldByName("VALOR_PIS").SetAsFloat(totais.valor_pis);
        ds.FieldByName("BASE_COFINS").SetAsFloat(totais.base_cofins);
        ds.FieldByName("VALOR_COFINS").SetAsFloat(totais.valor_cofins);
        ds.FieldByName("BASE_IPI").SetAsFloat(totais.base_ipi);
        ds.FieldByName("VALOR_IPI").SetAsFloat(totais.valor_ipi);
        ds.FieldByName("BASE_ISS").SetAsFloat(totais.base_iss);
        ds.FieldByName("VALOR_ISS").SetAsFloat(totais.valor_iss);
    }

    // Pre-sale and DAV numbers belong to open headers only.
    const bool aberto =
        Aparado(ds.FieldByName("CONFIRMADA").AsString()) == "N" && ds.FieldByName("COO").AsInteger() == 0;
    // Open means CONFIRMADA "N" and COO 0. Type 2 draws a NUMPV from its own sequence, and any
    // other type clears it. Types 3 and 4 set DAV "S" with a new NUMDAV, while other types clear a
    // DAV "S".
    if (aberto) {
        const bool temNumPV = !Aparado(ds.FieldByName("NUMPV").AsString()).empty();
        if (classe.tipo != 2 && temNumPV) ds.FieldByName("NUMPV").SetAsString("");
        if (classe.tipo == 2 && !temNumPV)
            ds.FieldByName("NUMPV").SetAsString(
                util::CompletaZeros(std::to_string(db::ProximoID(ctx, "NUMPV")), 10));
        const std::string dav = Aparado(ds.FieldByName("DAV").AsString());
        const bool ehDav = classe.tipo == 3 || classe.tipo == 4;
        if (!ehDav && dav == "S") {
            ds.FieldByName("DAV").SetAsString("N");
            ds.FieldByName("NUMDAV").SetAsString("");
        } else if (ehDav && dav == "N") {
            ds.FieldByName("DAV").SetAsString("S");
            ds.FieldByName("NUMDAV").SetAsString(
                util::CompletaZeros(std::to_string(db::ProximoID(ctx, "NUMDAV")), 10));
        }
    }
    // Every save marks the header unsynchronised again before the hash is taken.
    ds.FieldByName("SINCRONIZADO").SetAsString("N");
    ds.FieldByName("MD5REGISTRO").SetAsString(db::CalculaMD5Registro(ds));
}

}  // namespace records
