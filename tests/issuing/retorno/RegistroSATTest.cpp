// A sale imported from its hand-off file, sent through the SAT emulator loaded
// by the real binding, and its outcome recorded: header columns, the raw
// answer in the database, and the return file byte for byte.
#include "issuing/retorno/RegistroSAT.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "data/firebird/Value.h"
#include "platform/core/CodePage.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/WriteFault.h"
#include "sat/device/FiscalSAT.h"
#include "tests/issuing/importacao/ImportacaoFixture.h"
#include "tests/support/LinhasPedido.h"
#include "tests/support/VendaExemplo.h"

namespace {

namespace fs = std::filesystem;
using teste::LinhaI;
using teste::LinhaN;
using teste::LinhaP;

std::string Le(const fs::path& arquivo) {
    // Binary mode keeps the CR LF and the single-byte accents exactly as written, so the
    // comparisons are byte for byte.
    std::ifstream in(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Grava(const fs::path& arquivo, const std::string& conteudo) {
    std::ofstream(arquivo, std::ios::binary) << conteudo;
}

class RegistroSAT : public ImportacaoTest {
  protected:
    // Writes the emulator's ini next to the import folder and points SAT_EMULADOR_INI at it, then
    // loads the emulator library through the cdecl dynamic model.
    void SetUp() override {
        ImportacaoTest::SetUp();
        programa_ = pasta_.parent_path();
        ini_ = programa_ / "emulador.ini";
        // The kit is linked to the demo shop and its software house.
        Grava(ini_, "[CONTRIBUINTE]\r\nCNPJ=47351928000184\r\nCNPJSoftwareHouse=16574231000149\r\nsignAC=" +
                        std::string(344, 'A') + "\r\n[SAT]\r\nArquivoEstado=" +
                        (programa_ / "estado" / "estado.txt").string() + "\r\n");
        setenv("SAT_EMULADOR_INI", ini_.c_str(), 1);
        fiscal_.SetModelo(sat::TFiscalSATModelo::satDinamico_cdecl);
        fiscal_.SetNomeDLL(SAT_EMULADOR_LIB);
        fiscal_.SetArqLOG((programa_ / "sat.log").string());
        // The signAC callback returns the same 344-character string the ini holds, and the CNPJs
        // below match the ini's CNPJ and CNPJSoftwareHouse.
        fiscal_.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "12345678"; };
        fiscal_.OnGetsignAC = [](std::string& chave) { chave = std::string(344, 'A'); };
        fiscal_.Config().ide_CNPJ = "16574231000149";
        fiscal_.Config().emit_CNPJ = "47351928000184";
        fiscal_.Config().emit_IE = "110332717117";
        fiscal_.Config().ide_numeroCaixa = 1;
        fiscal_.Config().SetEhUTF8(true);
        fiscal_.SetInicializado(true);
        pafecf_->gNomeOperador = "OPERADOR DE CAIXA";
        // Built last, once dm_ and programa_ are ready; the tests below find its return files
        // under programa_/Retorno.
        registro_ = std::make_unique<issuing::TRegistroSAT>(*dm_, programa_);
    }
    void TearDown() override {
        // registro_ is released before the base fixture's teardown runs, and the variable is
        // cleared so later tests do not inherit this ini.
        registro_.reset();
        unsetenv("SAT_EMULADOR_INI");
        ImportacaoTest::TearDown();
    }

    // Imports a two-item sale and sends a CF-e for it to the emulator.
    int ImportaEEnvia(const std::string& numDav, const std::string& cliente = "") {
        // Field 4 of the N line carries the sale number and field 20 the client document; the
        // second item sets field 3 to "2".
        EXPECT_TRUE(Importa(Arquivo(numDav + ".txt", {LinhaN({{4, numDav}, {20, cliente}}), LinhaI(),
                                                      LinhaI({{3, "2"}}), LinhaP()})));
        // The id is read from the row CdsPedidos is on after the import.
        const int id = static_cast<int>(dm_->CdsPedidos.FieldByName("ID").AsInteger());
        fiscal_.InicializaCFe();
        // The CF-e sent is the example sale, not built from the imported order; only the order's
        // id and number tie the answer to it.
        PreencherVendaExemplo(fiscal_.CFe(), 2);
        fiscal_.EnviarDadosVenda();
        return id;
    }

    // What the processing cycle does with the answer.
    void Registra(int id) {
        const sat::TFiscalSATResposta& r = fiscal_.Resposta();
        if (r.codigoDeRetorno == 6000) {
            registro_->Grava_DadosSAT(id, fiscal_.CFe().infCFe.ID, r.codigoSEFAZ, r.numeroSessao);
            registro_->GravaArquivoXML(fiscal_.CFe().infCFe.ID, r.RetornoStr);
        }
        registro_->GravaArquivoRetornoSAT(std::to_string(r.codigoDeRetorno), r.mensagemRetorno);
    }

    db::RowSet Chaves(int id) {
        return Linhas("select chave_nfe, codigosefaz, numerosessao from pedido where id = ?",
                      {std::int64_t{id}});
    }

    // The import's clock (ImportacaoTest::Agora) dates the sale: what the return file carries.
    std::string Hoje() const { return "30/11/2026"; }

    fs::path programa_;
    fs::path ini_;
    sat::TFiscalSAT fiscal_;
    std::unique_ptr<issuing::TRegistroSAT> registro_;
};

TEST_F(RegistroSAT, AnAuthorisedSaleGetsItsKeyTheAnswerAndItsReturnFile) {
    const int id = ImportaEEnvia("SAT-1");
    const sat::TFiscalSATResposta& r = fiscal_.Resposta();
    ASSERT_EQ(r.codigoDeRetorno, 6000) << r.RetornoStr;
    Registra(id);

    // The CF-e key is 44 characters long and becomes chave_nfe. The raw answer is stored under
    // that key with the operator's name set in SetUp.
    const std::string chave = fiscal_.CFe().infCFe.ID;
    ASSERT_EQ(chave.size(), 44u);
    const db::RowSet cab = Chaves(id);
    EXPECT_EQ(db::ValueToText(cab.rows.at(0)[0]), chave);
    EXPECT_EQ(db::ValueToInt(cab.rows.at(0)[1]), r.codigoSEFAZ);
    EXPECT_EQ(db::ValueToInt(cab.rows.at(0)[2]), r.numeroSessao);
    EXPECT_GT(r.numeroSessao, 0);

    const db::RowSet xml = Linhas("select usuario, arquivo from nfe_xml where chave = ?", {chave});
    ASSERT_EQ(xml.rows.size(), 1u);
    EXPECT_EQ(db::ValueToText(xml.rows[0][0]), "OPERADOR DE CAIXA");
    EXPECT_EQ(db::ValueToText(xml.rows[0][1]), r.RetornoStr);
    EXPECT_NE(r.RetornoStr.find("|06000|"), std::string::npos);

    const fs::path arquivo = programa_ / "Retorno" / "47351928000184_SAT-1.txt";
    EXPECT_EQ(Le(arquivo), "SAT-1|40|47351928000184|" + Hoje() + "||6000|" + r.mensagemRetorno + "|||||\r\n");
    // The first entry in Retorno is this same file, named from the issuer's digits and the sale
    // number.
    EXPECT_EQ(fs::directory_iterator(programa_ / "Retorno")->path(), arquivo);
}

TEST_F(RegistroSAT, ARefusalWritesItsCodeAndMessageAndLeavesTheKeyColumns) {
    const int id = ImportaEEnvia("SAT-2", "123.456.789-09");
    ASSERT_EQ(fiscal_.Resposta().codigoDeRetorno, 6000);
    Registra(id);
    const db::RowSet antes = Chaves(id);

    // The same header sent again, and refused this time.
    Grava(ini_, Le(ini_) + "[FALHAS]\r\nCodigoRetornoProximo=06010\r\n");
    fiscal_.InicializaCFe();
    PreencherVendaExemplo(fiscal_.CFe(), 2);
    fiscal_.EnviarDadosVenda();
    const sat::TFiscalSATResposta& r = fiscal_.Resposta();
    ASSERT_EQ(r.codigoDeRetorno, 6010) << r.RetornoStr;
    Registra(id);

    // Registra skips Grava_DadosSAT on 6010, so the key columns keep the values from the earlier
    // authorisation.
    EXPECT_EQ(Chaves(id).rows, antes.rows);
    EXPECT_EQ(Le(programa_ / "Retorno" / "47351928000184_SAT-2.txt"),
              "SAT-2|40|47351928000184|" + Hoje() + "||6010|" + r.mensagemRetorno + "||||12345678909|\r\n");
}

// No send is needed: the return file is built from the imported order. The second write replaces
// the first completely, and the ú is stored as the single byte 0xFA rather than its UTF-8 pair.
TEST_F(RegistroSAT, TheReturnFileIsWindows1252AndOverwritten) {
    ASSERT_TRUE(Importa(Arquivo("cp.txt", {LinhaN({{4, "CP-1"}}), LinhaI()})));
    registro_->GravaArquivoRetornoSAT("6000", "primeira");
    registro_->GravaArquivoRetornoSAT("6000", "Emitido com sucesso + conteúdo notas.");
    EXPECT_EQ(Le(programa_ / "Retorno" / "47351928000184_CP-1.txt"),
              "CP-1|40|47351928000184|" + Hoje() +
                  "||6000|Emitido com sucesso + conte\xFA"
                  "do notas.|||||\r\n");
}

TEST_F(RegistroSAT, AFailedWriteLeavesTheOldReturnFileAndNamesItAndTheReason) {
    ASSERT_TRUE(Importa(Arquivo("cheio.txt", {LinhaN({{4, "CHEIO-1"}}), LinhaI()})));
    registro_->GravaArquivoRetornoSAT("6000", "primeira");
    const fs::path arquivo = programa_ / "Retorno" / "47351928000184_CHEIO-1.txt";
    const std::string antes = Le(arquivo);
    for (const std::errc erro : {std::errc::no_space_on_device, std::errc::permission_denied}) {
        // While this object lives, writes fail with the given error code; each pass of the loop
        // installs a new one.
        const platform::ScopedWriteFault falha(erro);
        try {
            registro_->GravaArquivoRetornoSAT("6010", "segunda");
            ADD_FAILURE() << "a gravação passou";
        } catch (const fs::filesystem_error& e) {
            // The exception carries both the failure's code and the path of the return file.
            EXPECT_EQ(e.code(), std::make_error_code(erro));
            EXPECT_EQ(e.path1(), arquivo);
        }
    }
    // The old content is intact and Retorno still holds exactly one entry, so no partly written
    // file is left behind.
    EXPECT_EQ(Le(arquivo), antes);
    EXPECT_EQ(std::distance(fs::directory_iterator(programa_ / "Retorno"), fs::directory_iterator()), 1);
}

// The import refuses such a number now; a sale stored under one before it did still writes nothing
// outside the folder.
TEST_F(RegistroSAT, ASaleNumberThatWouldLeaveTheFolderIsRefusedAndNothingWritten) {
    ASSERT_TRUE(Importa(Arquivo("fuga.txt", {LinhaN({{4, "FUGA-1"}}), LinhaI()})));
    const int id = static_cast<int>(dm_->CdsPedidos.FieldByName("ID").AsInteger());
    // The number is changed with direct SQL to get past the import's own check, and Dados_Pedido
    // is run so the write that follows uses the altered number.
    connection_->Execute("update pedido set numdav = '../../fuga' where id = ?", {std::int64_t{id}});
    ASSERT_TRUE(dm_->Dados_Pedido(id, 0));
    EXPECT_THROW(registro_->GravaArquivoRetornoSAT("6000", "ok"), std::invalid_argument);
    // Nothing appears at the escape target two levels up, nothing beside programa_, and Retorno is
    // either missing or empty.
    EXPECT_FALSE(fs::exists(programa_.parent_path() / "fuga.txt"));
    EXPECT_FALSE(fs::exists(programa_ / "fuga.txt"));
    EXPECT_TRUE(!fs::exists(programa_ / "Retorno") || fs::is_empty(programa_ / "Retorno"));
}

TEST_F(RegistroSAT, ADatabaseErrorOfTheKeyColumnsIsShownAndGoesNoFurther) {
    ASSERT_TRUE(Importa(Arquivo("erro.txt", {LinhaN({{4, "ERRO-1"}}), LinhaI()})));
    const int id = static_cast<int>(dm_->CdsPedidos.FieldByName("ID").AsInteger());
    // A 101-character key makes the update fail in the database; exactly one message box is shown
    // and chave_nfe stays null.
    registro_->Grava_DadosSAT(id, std::string(101, '9'), 0, 1);
    EXPECT_EQ(Caixas(ui::ScriptedUserInterface::Kind::Message).size(), 1u);
    EXPECT_TRUE(db::IsNull(Chaves(id).rows.at(0)[0]));
}

}  // namespace
