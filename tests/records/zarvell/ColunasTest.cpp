// The record sets' fields as declared from their column tables, checked
// against the real schema by opening each one, and the text cut on assignment.
#include <gtest/gtest.h>

#include <set>

#include "data/recordset/GravaAlteracoes.h"
#include "tests/records/zarvell/ZarvellFixture.h"

namespace {

// Uses ZarvellTest's members: the module dm_, the context ctx_ and the Executa and Consulta
// helpers.
class Colunas : public ZarvellTest {};

// Expected shape of one record set. dataSet picks the set out of the module. campos is the field
// count, and primeiro and ultimo name the fields at index 0 and campos - 1. chave and obrigatorios
// hold the names flagged pfInKey and Required.
struct Esperado {
    const char* nome;
    db::TClientDataSet* (*dataSet)(records::TDmZarvell&);
    int campos;
    const char* primeiro;
    const char* ultimo;
    std::set<std::string> chave;
    std::set<std::string> obrigatorios;
};

// Each case runs under its own trace name. Besides the counts and names, every field's provider
// flags must equal exactly one of three masks, not merely contain a bit.
TEST_F(Colunas, EveryRecordSetDeclaresItsColumnsKeysAndRequiredMarksAndOpensOnTheSchema) {
    using Z = records::TDmZarvell;
    // Fourteen of the 23 technical-data fields are expected to be Required; the other nine may
    // stay null.
    const std::set<std::string> tecnicos{
        "ID",     "EMPRESA", "NR_LAUDO_TECNICO", "CNPJ",    "INSCEST",  "INSCMUN", "DENOMINACAO", "PAFECF",
        "VERSAO", "MD5",     "VERSAO_ERPAFECF",  "CONTATO", "ENDERECO", "TELEFONE"};
    const Esperado casos[] = {
        {"CdsPedidos",
         [](Z& z) { return &z.CdsPedidos; },
         100,
         "ID",
         "NUMEROSESSAO",
         {"ID"},
         {"ID", "IDCLIENTE", "ID_VENDEDOR", "ID_CLASSIFICACAO", "IDEMPRESA"}},
        {"CdsPedidoItens",
         [](Z& z) { return &z.CdsPedidoItens; },
         61,
         "ID",
         "CSOSN",
         {"ID"},
         {"ID", "IDPEDIDO", "IDPRODUTO"}},
        {"CdsPedidoFP",
         [](Z& z) { return &z.CdsPedidoFP; },
         19,
         "ID",
         "PARCELAS_TEF",
         {"ID"},
         {"ID", "IDPEDIDO", "ID_FORMAPAG_CUPOM", "VINCULAR"}},
        {"CdsFormaPag",
         [](Z& z) { return &z.CdsFormaPag; },
         9,
         "ID",
         "QUANT_PAGTOS",
         {"ID"},
         {"ID", "ATIVO", "FORMA_PAGTO"}},
        {"CdsPedidoClass",
         [](Z& z) { return &z.CdsPedidoClass; },
         13,
         "ID",
         "EXIBE_LISTA",
         {"ID"},
         {"ID", "APROPRIAR_ICMS_AP"}},
        {"CdsEmpresa",
         [](Z& z) { return &z.CdsEmpresa; },
         38,
         "ID",
         "RATEIO_ISSQN",
         {"ID"},
         {"ID", "CRT", "COD_ASSIN", "PERFIL_PAFECF"}},
        {"CdsConfig",
         [](Z& z) { return &z.CdsConfig; },
         140,
         "ID_EMPRESA",
         "SC_PATH_PROGRAMA",
         {"ID_EMPRESA"},
         {"ID_EMPRESA", "CADASTRAR_CHEQUES", "COMISSAO_INTEGRAL_SEG", "COMISSAO_INTEGRAL_TER",
          "COMISSAO_INTEGRAL_QUA", "COMISSAO_INTEGRAL_QUI", "COMISSAO_INTEGRAL_SEX", "COMISSAO_INTEGRAL_SAB",
          "COMISSAO_INTEGRAL_DOM", "CONTROLAR_ESTCOMP", "PED_EDITAR_CLI", "NFE_VERSAODF", "BLQ_ATV"}},
        {"CdsDadosTecnicos",
         [](Z& z) { return &z.CdsDadosTecnicos; },
         23,
         "ID",
         "SWH_ASSINATURA",
         {"ID"},
         tecnicos},
        {"CdsControleDoc",
         [](Z& z) { return &z.CdsControleDoc; },
         11,
         "ID",
         "MD5REGISTRO",
         {"ID"},
         {"ID", "IDEMPRESA"}},
    };
    for (const Esperado& c : casos) {
        SCOPED_TRACE(c.nome);
        db::TClientDataSet& ds = *c.dataSet(*dm_);
        // ASSERT, because the next lines index Field(c.campos - 1). A failure returns from the
        // whole test, which skips the remaining cases and the opens below.
        ASSERT_EQ(ds.FieldCount(), c.campos);
        EXPECT_EQ(ds.Field(0).FieldName(), c.primeiro);
        EXPECT_EQ(ds.Field(c.campos - 1).FieldName(), c.ultimo);
        std::set<std::string> chave, obrigatorios;
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const db::TField& f = ds.Field(i);
            // The key set is filled before the flag check, so chave.count below asks about this
            // same field. A pfInKey field must carry kKeyField exactly.
            if (f.ProviderFlags() & db::pfInKey) chave.insert(f.FieldName());
            if (f.Required()) obrigatorios.insert(f.FieldName());
            // COO_1 and CCF_1 are checked by name in every set and must carry kJoinedField.
            const bool juntado = f.FieldName() == "COO_1" || f.FieldName() == "CCF_1";
            EXPECT_EQ(
                f.ProviderFlags(),
                juntado ? db::kJoinedField : (chave.count(f.FieldName()) ? db::kKeyField : db::kWrittenField))
                << f.FieldName();
        }
        EXPECT_EQ(chave, c.chave);
        EXPECT_EQ(obrigatorios, c.obrigatorios);
    }
    // Every declared field is found in the table (an unknown column fails the open).
    EXPECT_NO_THROW(dm_->Dados_Pedido(0, 0));
    EXPECT_NO_THROW(dm_->Dados_PedidoItens(0));
    EXPECT_NO_THROW(dm_->Dados_PedidoFP(0, false));
    EXPECT_NO_THROW(dm_->Dados_FormaPagto());
    // -1 is the same first argument that lists every movement kind in
    // ClassificationsByIdByMovementForListsOrAll.
    EXPECT_NO_THROW(dm_->Dados_PedidoClassificacao(-1, 0, false));
    EXPECT_NO_THROW(dm_->Dados_Empresa());
    EXPECT_NO_THROW(dm_->Dados_Config(0));
    EXPECT_NO_THROW(dm_->Dados_DadosTecnicos());
    EXPECT_NO_THROW(dm_->Dados_DocECF(0));
}

// Placement and type only: COO_1 directly after VALOR_SUBSIDIO, CCF_1 directly after COO_1, and
// COO_1 an integer.
TEST_F(Colunas, TheItemsJoinedCountersSitBetweenTheirTableColumnsAndAreNeverWritten) {
    const auto& itens = dm_->CdsPedidoItens;
    EXPECT_EQ(itens.FieldByName("COO_1").Index(), itens.FieldByName("VALOR_SUBSIDIO").Index() + 1);
    EXPECT_EQ(itens.FieldByName("CCF_1").Index(), itens.FieldByName("COO_1").Index() + 1);
    EXPECT_EQ(itens.FieldByName("COO_1").DataType(), db::TFieldType::ftInteger);
}

// 60 characters go into CLIENTE and 50 come back; "SPX" goes into UF_END_ENTREGA and "SP" comes
// back.
TEST_F(Colunas, ALongTextIsCutToItsColumnWidthWhenAssigned) {
    // Fills the columns that CdsEmpresa expects as Required: crt, cod_assin and perfil_pafecf.
    Executa("insert into empresa (id, crt, cod_assin, perfil_pafecf) values (1, 0, 0, 'N')");
    dm_->NUMPED_SEQ = "S";
    dm_->Dados_Pedido(0, 0);
    dm_->CdsPedidos.Append();
    // ID is already filled once Append returns, so the stored row can be found by it after the
    // save.
    const auto id = dm_->CdsPedidos.FieldByName("ID").AsInteger();
    dm_->CdsPedidos.FieldByName("IDCLIENTE").SetAsInteger(1);
    dm_->CdsPedidos.FieldByName("CLIENTE").SetAsString(std::string(50, 'A') + "0123456789");
    dm_->CdsPedidos.FieldByName("UF_END_ENTREGA").SetAsString("SPX");
    // ASSERT, so the reads below never run against a row the save refused.
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidos));
    EXPECT_EQ(db::ValueToText(Consulta("select cliente from pedido where id = ?", {id})),
              std::string(50, 'A'));
    EXPECT_EQ(db::ValueToText(Consulta("select uf_end_entrega from pedido where id = ?", {id})), "SP");
}

}  // namespace
