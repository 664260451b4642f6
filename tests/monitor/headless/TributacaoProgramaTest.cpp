// The tax data real shops store, through the demo installation's program and one --once cycle:
// the sale goes out in the groups a device accepts and is authorised, and the XML sent and
// authorised carries what the layout means (docs/tributacao.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/core/CodePage.h"
#include "tests/monitor/headless/RecuperacaoPrograma.h"
#include "tests/support/LinhasPedido.h"

namespace {

namespace fs = std::filesystem;
using programa::Le;

class TributacaoPrograma : public programa::RecuperacaoPrograma {
  protected:
    // The sale's lines, in the front end's code page, into txt; one --once cycle issues it.
    void Entrega(const std::string& numero, const std::string& linhas) {
        programa::Grava(pasta_ / "txt" / (numero + ".txt"),
                        platform::FromUtf8(linhas, platform::CodePage::Cp1252));
    }
    // One cycle that issues sale `numero`: the return file says 6000.
    void Emite(const std::string& numero) {
        const programa::Execucao e = Roda();
        ASSERT_EQ(e.codigo, 0) << e.saida << e.erros;
        const std::string retorno = Le(ArquivoDeRetorno(numero));
        ASSERT_NE(retorno.find("||6000|"), std::string::npos) << retorno << "\n" << e.saida << e.erros;
    }
    // The only file under SAT/<pasta> whose name ends in `sufixo` (SAT/Envio: the XML as sent;
    // SAT/CFeVenda: the authorised coupon); emptied before the next sale.
    std::string Unico(const char* pasta, const char* sufixo) {
        std::string achado;
        int arquivos = 0;
        for (const auto& f : fs::recursive_directory_iterator(pasta_ / "SAT" / pasta)) {
            const std::string nome = f.path().filename().string();
            if (!f.is_regular_file() || nome.size() < std::string(sufixo).size() ||
                nome.compare(nome.size() - std::string(sufixo).size(), std::string::npos, sufixo) != 0)
                continue;
            ++arquivos;
            achado = Le(f.path());
        }
        EXPECT_EQ(arquivos, 1) << pasta;
        return achado;
    }
    void LimpaSAT() { fs::remove_all(pasta_ / "SAT"); }
    // The <det> of item n in an XML text.
    static std::string Item(const std::string& xml, int n) {
        const std::string abre = "<det nItem=\"" + std::to_string(n) + "\">";
        const auto inicio = xml.find(abre);
        if (inicio == std::string::npos) return {};
        return xml.substr(inicio, xml.find("</det>", inicio) - inicio);
    }
    void Executa(const std::string& sql) {
        SqlSession sessao(database_->Path(), TestDatabase::ServerPassword());
        sessao.Execute(sql);
    }
};

// "CPF na nota": the customer's CPF and no delivery address.
TEST_F(TributacaoPrograma, ASaleWithOnlyTheCustomersCpfIsIssued) {
    Entrega("CPF-1", teste::LinhaN({{4, "CPF-1"},
                                    {12, ""},
                                    {13, ""},
                                    {14, ""},
                                    {15, ""},
                                    {16, ""},
                                    {17, ""},
                                    {18, ""},
                                    {19, "ANA SOUZA"},
                                    {20, "529.982.247-25"}}) +
                         "\r\n" + teste::LinhaI() + "\r\n" + teste::LinhaP() + "\r\n");
    ASSERT_NO_FATAL_FAILURE(Emite("CPF-1"));
    const std::string enviado = Unico("Envio", "-env.xml");
    EXPECT_NE(enviado.find("<dest><CPF>52998224725</CPF><xNome>ANA SOUZA</xNome></dest>"), std::string::npos)
        << enviado;
    EXPECT_EQ(enviado.find("<entrega"), std::string::npos) << enviado;
    EXPECT_NE(Le(ArquivoDeRetorno("CPF-1")).find("|52998224725|"), std::string::npos);
}

// PIS 0.65 % and COFINS 3 % as the layout's fractions; CST 04 (single phase) in the NT groups; a
// stored barcode whose check digit is wrong left out.
TEST_F(TributacaoPrograma, PisCofinsRatesBarcodesAndSinglePhaseGoOutAsTheLayoutMeansThem) {
    Entrega("PIS-1", teste::LinhaN({{4, "PIS-1"}, {7, "30.66"}, {11, "30.66"}}) + "\r\n" +
                         teste::LinhaI({{3, "5"},
                                        {4, "DETERGENTE LIQUIDO NEUTRO 500ML"},
                                        {5, "2"},
                                        {7, "2.49"},
                                        {10, "4.98"},
                                        {11, "7896543210051"}}) +
                         "\r\n" +
                         teste::LinhaI({{3, "3"},
                                        {4, "REFRIGERANTE COLA PET 2L"},
                                        {5, "2"},
                                        {7, "8.49"},
                                        {10, "16.98"},
                                        {11, "7896543210036"},
                                        {12, "060"},
                                        {13, "5405"}}) +
                         "\r\n" +
                         teste::LinhaI({{3, "7"},
                                        {4, "BANANA NANICA KG"},
                                        {5, "1.5"},
                                        {6, "KG"},
                                        {7, "5.80"},
                                        {10, "8.70"},
                                        {11, "0000000000007"},
                                        {12, "040"}}) +
                         "\r\n" + teste::LinhaP({{3, "30.66"}, {4, "0.00"}}) + "\r\n");
    ASSERT_NO_FATAL_FAILURE(Emite("PIS-1"));
    const std::string enviado = Unico("Envio", "-env.xml");
    const std::string detergente = Item(enviado, 1);
    EXPECT_NE(detergente.find("<PISAliq><CST>01</CST><vBC>4.98</vBC><pPIS>0.0065</pPIS></PISAliq>"),
              std::string::npos)
        << detergente;
    EXPECT_NE(
        detergente.find("<COFINSAliq><CST>01</CST><vBC>4.98</vBC><pCOFINS>0.0300</pCOFINS></COFINSAliq>"),
        std::string::npos)
        << detergente;
    EXPECT_EQ(detergente.find("<cEAN>"), std::string::npos) << detergente;  // 7896543210051: wrong digit
    const std::string refrigerante = Item(enviado, 2);
    EXPECT_NE(refrigerante.find("<cEAN>7896543210036</cEAN>"), std::string::npos) << refrigerante;
    EXPECT_NE(refrigerante.find("<PIS><PISNT><CST>04</CST></PISNT></PIS>"), std::string::npos)
        << refrigerante;
    EXPECT_NE(refrigerante.find("<COFINS><COFINSNT><CST>04</CST></COFINSNT></COFINS>"), std::string::npos)
        << refrigerante;
    EXPECT_EQ(Item(enviado, 3).find("<cEAN>"), std::string::npos) << Item(enviado, 3);  // the padded id
    // The device's own arithmetic on the rates sent: 4.98 x 0.0065 and 4.98 x 0.03.
    const std::string autorizado = Unico("CFeVenda", ".xml");
    EXPECT_NE(Item(autorizado, 1).find("<vPIS>0.03</vPIS>"), std::string::npos) << Item(autorizado, 1);
    EXPECT_NE(Item(autorizado, 1).find("<vCOFINS>0.15</vCOFINS>"), std::string::npos) << Item(autorizado, 1);
}

// A Simples Nacional shop (CRT 0, the kit activated for regime 1) selling products stored with
// situation 0: CSOSN 102, PIS and COFINS in their SN groups.
TEST_F(TributacaoPrograma, ASimplesNacionalShopsSituationZeroProductIsIssued) {
    Executa("update empresa set crt = 0 where id = 1");
    iniBase_ = std::regex_replace(iniBase_, std::regex("cRegTrib=3"), "cRegTrib=1");
    Emulador("");
    EntregaVenda("SN-1");  // rice and detergent, both CST 000
    ASSERT_NO_FATAL_FAILURE(Emite("SN-1"));
    const std::string enviado = Unico("Envio", "-env.xml");
    for (int n : {1, 2}) {
        const std::string item = Item(enviado, n);
        EXPECT_NE(item.find("<ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102>"), std::string::npos)
            << item;
        EXPECT_NE(item.find("<PISSN><CST>49</CST></PISSN>"), std::string::npos) << item;
        EXPECT_NE(item.find("<COFINSSN><CST>49</CST></COFINSSN>"), std::string::npos) << item;
    }
}

// CST 20: the product's base is reduced by 41.668 %; the coupon's vICMS, computed by the device
// from the rate sent, is the item's stored VALOR_ICMS.
TEST_F(TributacaoPrograma, BaseReductionTheCouponsIcmsIsTheStoredOne) {
    Executa("update produtos set cst_interno = '020', reducao_base = 41.668 where id = 5");
    Entrega("RED-1", teste::LinhaN({{4, "RED-1"}, {7, "99.60"}, {11, "99.60"}}) + "\r\n" +
                         teste::LinhaI({{3, "5"},
                                        {4, "DETERGENTE LIQUIDO NEUTRO 500ML"},
                                        {5, "40"},
                                        {7, "2.49"},
                                        {10, "99.60"},
                                        {11, "7896543210050"},
                                        {12, "020"}}) +
                         "\r\n" + teste::LinhaP({{3, "100.00"}, {4, "0.40"}}) + "\r\n");
    ASSERT_NO_FATAL_FAILURE(Emite("RED-1"));
    const std::vector<TextRow> armazenado = Consulta(
        "select i.valor_icms from pedido_itens i join pedido p on p.id = i.idpedido where p.numdav = ?",
        {std::string("RED-1")});
    ASSERT_EQ(armazenado.size(), 1u);
    const double valorIcms = std::stod(Texto(armazenado[0][0]));
    EXPECT_DOUBLE_EQ(valorIcms, 10.45);
    const std::string autorizado = Item(Unico("CFeVenda", ".xml"), 1);
    std::smatch v;
    ASSERT_TRUE(std::regex_search(
        autorizado, v, std::regex("<CST>20</CST><pICMS>([0-9.]+)</pICMS><vICMS>([0-9.]+)</vICMS>")))
        << autorizado;
    EXPECT_EQ(v[2].str(), "10.45") << autorizado;
    EXPECT_NE(v[1].str(), "18.00");
}

}  // namespace
