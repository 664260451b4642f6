// Company, configuration, technical-data and document-control records, and
// the module's start-up steps, on a real database.
#include <gtest/gtest.h>

#include "data/recordset/GravaAlteracoes.h"
#include "tests/records/zarvell/DigestoManual.h"
#include "tests/records/zarvell/ZarvellFixture.h"

namespace {

// Suite rows: companies 1 to 3, configurations for 1 and 2 with cliente_padrao 101 and 102, and
// one technical-data row with id 100.
class Empresa : public ZarvellTest {
  protected:
    static void SetUpTestSuite() {
        ZarvellTest::SetUpTestSuite();
        // Two companies, each with its configuration, and a third without one.
        for (int id : {1, 2, 3})
            Executa(
                "insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) values (?, ?, 0, 0, "
                "'N')",
                {std::int64_t{id}, "EMPRESA " + std::to_string(id)});
        for (int id : {1, 2})
            Executa(
                "insert into config (id_empresa, cadastrar_cheques, cliente_padrao, comissao_integral_seg,"
                " comissao_integral_ter, comissao_integral_qua, comissao_integral_qui, comissao_integral_sex,"
                " comissao_integral_sab, comissao_integral_dom, controlar_estcomp, ped_editar_cli, "
                "nfe_versaodf,"
                " blq_atv) values (?, 'N', ?, 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'N', 'S', 0, 0)",
                {std::int64_t{id}, std::int64_t{100 + id}});
        Executa(
            "insert into dados_tecnicos (id, empresa, nr_laudo_tecnico, cnpj, inscest, inscmun, denominacao,"
            " pafecf, versao, md5, versao_erpafecf, contato, endereco, telefone)"
            " values (100, 'SOFTHOUSE', 'L1', '16574231000149', 'IE', 'IM', 'APP', 'PAF', '1.0', 'X', "
            "'02.06',"
            " 'SUPORTE', 'RUA A', '11')");
    }
};

// Checks the module's construction. It handed its document-control and technical-data sets to
// pafecf_, opened the first with no rows and the second with the one stored row, left xAtMD5 and
// xSolucaoPendentes false and showed no dialog.
TEST_F(Empresa, StartUpOpensTheDocumentControlEmptyAndTheTechnicalDataAndSetsTheFormats) {
    EXPECT_EQ(pafecf_->sCdsControleDoc, &dm_->CdsControleDoc);
    EXPECT_TRUE(dm_->CdsControleDoc.Active());
    EXPECT_EQ(dm_->CdsControleDoc.RecordCount(), 0);
    EXPECT_EQ(pafecf_->sCdsDadosTecnico, &dm_->CdsDadosTecnicos);
    EXPECT_EQ(dm_->CdsDadosTecnicos.RecordCount(), 1);
    EXPECT_FALSE(dm_->xAtMD5);
    EXPECT_FALSE(dm_->xSolucaoPendentes);
    EXPECT_TRUE(boxes_.Calls().empty());

    // The formats follow the terminal's mask as it was when the module was made.
    pafecf_->gMascaraDec = "###,###,###,##0.00";
    // A second module on the same ctx_ and pafecf_, built after the mask change; it lives only
    // until the test ends.
    records::TDmZarvell dm(ctx_, *pafecf_);
    const auto& pedidos = dm.CdsPedidos;
    EXPECT_EQ(pedidos.FieldByName("DATA_PEDIDO").DisplayFormat(), "dd/mm/yyyy");
    EXPECT_EQ(pedidos.FieldByName("DATA_PEDIDO").EditMask(), "!99/99/0000;1; ");
    EXPECT_EQ(pedidos.FieldByName("HORA_PEDIDO").DisplayFormat(), "hh:mm");
    EXPECT_EQ(pedidos.FieldByName("HORA_PEDIDO").EditMask(), "");
    EXPECT_EQ(pedidos.FieldByName("VALOR_TOTAL").DisplayFormat(), "###,###,###,##0.00");
    EXPECT_EQ(pedidos.FieldByName("VALOR_TOTAL").EditFormat(), "###,###,###,##0.00");
    EXPECT_EQ(dm.CdsPedidoItens.FieldByName("VALOR").DisplayFormat(), "###,###,###,##0.00");
    // The mask is applied unevenly: items' VALOR takes only the display format, payments' TROCO
    // takes it as edit format, and INDICE_TIJOLO keeps its own narrower format.
    EXPECT_EQ(dm.CdsPedidoItens.FieldByName("VALOR").EditFormat(), "");
    EXPECT_EQ(dm.CdsPedidoFP.FieldByName("TROCO").EditFormat(), "###,###,###,##0.00");
    EXPECT_EQ(dm.CdsConfig.FieldByName("INDICE_TIJOLO").DisplayFormat(), "##,##0.00");
    EXPECT_EQ(dm.CdsConfig.FieldByName("MARGEM_LUCRO").DisplayFormat(), "###,###,###,##0.00");
}

// The test reads back which company became current and expects the configuration row whose
// CLIENTE_PADRAO is 100 plus that id.
TEST_F(Empresa, TheFirstCompanyIsCurrentAndTheConfigurationFollowsTheCompanyRow) {
    ASSERT_TRUE(dm_->Dados_Empresa());
    const auto primeira = dm_->CdsEmpresa.FieldByName("ID").AsInteger();
    ASSERT_EQ(dm_->CdsConfig.RecordCount(), 1);
    EXPECT_EQ(dm_->CdsConfig.FieldByName("ID_EMPRESA").AsInteger(), primeira);
    EXPECT_EQ(dm_->CdsConfig.FieldByName("CLIENTE_PADRAO").AsInteger(), 100 + primeira);

    // Moving to another company reloads its configuration; one without a row leaves it empty.
    dm_->CdsEmpresa.Locate("ID", std::int64_t{2});
    EXPECT_EQ(dm_->CdsConfig.FieldByName("CLIENTE_PADRAO").AsInteger(), 102);
    // Company 3 has no configuration row, so the set is open but holds no rows.
    ASSERT_TRUE(dm_->Dados_Empresa(3));
    EXPECT_TRUE(dm_->CdsConfig.Active());
    EXPECT_EQ(dm_->CdsConfig.RecordCount(), 0);

    // Without a configuration a new header's defaults read 0.
    dm_->NUMPED_SEQ = "S";
    dm_->Dados_Pedido(0, 0);
    dm_->CdsPedidos.Append();
    EXPECT_EQ(dm_->CdsPedidos.FieldByName("IDCLIENTE").AsInteger(), 0);
    // Checks that the 0 is a stored value and not a null that reads as 0.
    EXPECT_FALSE(dm_->CdsPedidos.FieldByName("IDCLIENTE").IsNull());
    dm_->CdsPedidos.Cancel();
}

// Dados_Empresa(0) finds nothing, yet an appended company is still numbered and made current in
// ctx_.idEmpresa, with COD_ASSIN 0, CRT 0 and PERFIL_PAFECF 'N' filled.
TEST_F(Empresa, ANewCompanyBecomesCurrentAndAConfigurationWithoutACompanyTakesTheCurrentOne) {
    ASSERT_FALSE(dm_->Dados_Empresa(0));
    dm_->CdsEmpresa.Append();
    const auto id = dm_->CdsEmpresa.FieldByName("ID").AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(ctx_.idEmpresa, id);
    EXPECT_EQ(dm_->CdsEmpresa.FieldByName("COD_ASSIN").AsInteger(), 0);
    EXPECT_EQ(dm_->CdsEmpresa.FieldByName("CRT").AsInteger(), 0);
    EXPECT_EQ(dm_->CdsEmpresa.FieldByName("PERFIL_PAFECF").AsString(), "N");
    // Cancel drops the row, but ctx_.idEmpresa has already changed, so the next step sets it
    // explicitly.
    dm_->CdsEmpresa.Cancel();

    // With no company row current, a new configuration takes ctx_.idEmpresa, here 9.
    ctx_.idEmpresa = 9;
    dm_->Dados_Config(0);
    dm_->CdsConfig.Append();
    EXPECT_EQ(dm_->CdsConfig.FieldByName("ID_EMPRESA").AsInteger(), 9);
    EXPECT_EQ(dm_->CdsConfig.FieldByName("TIPO_CALC_PERC").AsInteger(), 1);
    EXPECT_EQ(dm_->CdsConfig.FieldByName("ATUALIZAR_PRECO").AsString(), "S");
    EXPECT_EQ(dm_->CdsConfig.FieldByName("PED_EDITAR_CLI").AsString(), "S");
    EXPECT_EQ(dm_->CdsConfig.FieldByName("COMISSAO_INTEGRAL_DOM").AsString(), "F");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsConfig));
    // CADASTRAR_CHEQUES was never set, yet it reads back 'N', so the append filled it as well.
    EXPECT_EQ(db::ValueToText(Consulta("select cadastrar_cheques from config where id_empresa = 9")), "N");

    // On a company row, the configuration takes that company.
    ASSERT_TRUE(dm_->Dados_Empresa(2));
    // The set is reopened before appending; the new row then takes 2 from the current company row
    // rather than 9 from ctx_.idEmpresa.
    dm_->CdsConfig.Close();
    dm_->CdsConfig.Open();
    dm_->CdsConfig.Append();
    EXPECT_EQ(dm_->CdsConfig.FieldByName("ID_EMPRESA").AsInteger(), 2);
    dm_->CdsConfig.Cancel();
}

// Both sets number a new row on Append. After the save, the stored MD5REGISTRO must equal the
// digest DigestoManual rebuilds from the stored columns.
TEST_F(Empresa, TechnicalDataAndDocumentControlRowsAreNumberedFilledAndDigested) {
    dm_->CdsDadosTecnicos.Append();
    const auto tecnico = dm_->CdsDadosTecnicos.FieldByName("ID").AsInteger();
    EXPECT_GT(tecnico, 0);
    // Every required field of the technical-data set except ID is filled, so the save passes the
    // required check.
    for (const char* n : {"EMPRESA", "NR_LAUDO_TECNICO", "CNPJ", "INSCEST", "INSCMUN", "DENOMINACAO",
                          "PAFECF", "VERSAO", "MD5", "VERSAO_ERPAFECF", "CONTATO", "ENDERECO", "TELEFONE"})
        dm_->CdsDadosTecnicos.FieldByName(n).SetAsString(std::string("V") + n);
    dm_->CdsDadosTecnicos.FieldByName("UF").SetAsString("SP");
    dm_->CdsDadosTecnicos.FieldByName("DATA_ESTOQUE").SetAsDateTime(rtl::EncodeDate(2026, 12, 1));
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsDadosTecnicos));
    EXPECT_EQ(db::ValueToText(Consulta("select md5registro from dados_tecnicos where id = ?", {tecnico})),
              DigestoManual(*connection_, "DADOS_TECNICOS", static_cast<int>(tecnico)));

    // The new document-control row takes IDEMPRESA 2 from ctx_ and terminal "001". Its four
    // counters start at 0, not null.
    ctx_.idEmpresa = 2;
    dm_->CdsControleDoc.Append();
    const auto doc = dm_->CdsControleDoc.FieldByName("ID").AsInteger();
    EXPECT_GT(doc, 0);
    EXPECT_EQ(dm_->CdsControleDoc.FieldByName("IDEMPRESA").AsInteger(), 2);
    EXPECT_EQ(dm_->CdsControleDoc.FieldByName("CAIXA").AsString(), "001");
    for (const char* n : {"COO", "GNF", "GRG", "CDC"}) {
        EXPECT_FALSE(dm_->CdsControleDoc.FieldByName(n).IsNull()) << n;
        EXPECT_EQ(dm_->CdsControleDoc.FieldByName(n).AsInteger(), 0) << n;
    }
    dm_->CdsControleDoc.FieldByName("SIGLA").SetAsString("RG");
    dm_->CdsControleDoc.FieldByName("DATA").SetAsDateTime(rtl::EncodeDate(2026, 12, 13));
    // A time-only value is day 0 plus a fraction. If HORA is a timestamp column, the digest
    // renders it as 30/12/1899 09:30:05.
    dm_->CdsControleDoc.FieldByName("HORA").SetAsDateTime(rtl::EncodeTime(9, 30, 5));
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsControleDoc));
    EXPECT_EQ(db::ValueToText(Consulta("select md5registro from controledocecf where id = ?", {doc})),
              DigestoManual(*connection_, "CONTROLEDOCECF", static_cast<int>(doc)));
    EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
