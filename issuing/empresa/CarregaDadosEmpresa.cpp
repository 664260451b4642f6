/*
 * Copies the current configuration row into TConfigEmpresa through three tables, one per value
 * type, that pair a column name with a pointer to the member it fills. The remaining columns are
 * read one by one into config, the record data modules and the fiscal module. Texts are copied as
 * stored, integers and reals are read as numbers, and flags become booleans by comparison with one
 * letter. The order at the end matters: the technical data is reloaded before its signature column
 * is read, and the activation code is handed on only after the text table has filled it.
 */
#include "issuing/empresa/CarregaDadosEmpresa.h"

#include <cstdint>
#include <string>

#include "issuing/empresa/ConfigEmpresa.h"
#include "issuing/fiscal/DmFiscal.h"
#include "records/produtos/DmProdutos.h"
#include "records/zarvell/DmZarvell.h"

namespace issuing {

namespace {

using C = TConfigEmpresa;

// Binds a column to a TConfigEmpresa member of type T. The loops assign through config.*membro, so
// a new setting needs its member plus one row in the table of its type, and a row whose member has
// another type does not compile.
template <typename T>
struct Coluna {
    const char* nome;
    T C::*membro;
};

// Texts copied as stored.
constexpr Coluna<std::string> kTextos[] = {
    {"PED_EDITAR_CLI", &C::PED_EDITAR_CLI},
    {"CONF_LANC_CAIXA", &C::CONF_LANC_CAIXA},
    {"CONTROLAR_ESTCOMP", &C::CONTROLAR_ESTCOMP},
    {"COD_RECEITA", &C::COD_RECEITA},
    {"VERIFICA_GTIN", &C::VERIFICA_GTIN},
    {"GERAR_GTIN", &C::GERAR_GTIN},
    {"PATH_ARQ_LOG_SAT", &C::sPATH_ARQ_LOG_SAT},
    {"NOME_DLL_SAT", &C::sNOME_DLL_SAT},
    {"SAT_UTF8", &C::sSAT_UTF8},
    {"SAT_VERSAO", &C::sSAT_VERSAO},
    {"SALVAR_CFES", &C::sSALVAR_CFES},
    {"SALVAR_CEF_CANC", &C::sSALVAR_CEF_CANC},
    {"SALVAR_ENVIO_SAT", &C::sSALVAR_ENVIO_SAT},
    {"SAT_SEPARAR_CNPJ", &C::sSAT_SEPARAR_CNPJ},
    {"SAT_SEPARAR_MES", &C::sSAT_SEPARAR_MES},
    {"SAT_WIFI_SSID", &C::sSAT_WIFI_SSID},
    {"SAT_WIFI_SENHA", &C::sSAT_WIFI_SENHA},
    {"SAT_PPPOE_USER", &C::sSAT_PPPoE_USER},
    {"SAT_PPPOE_LOGIN", &C::sSAT_PPPoE_LOGIN},
    {"SAT_REDE_IP", &C::sSAT_REDE_IP},
    {"SAT_REDE_USER", &C::sSAT_REDE_USER},
    {"SAT_REDE_LOGIN", &C::sSAT_REDE_LOGIN},
    {"IPFIX_IP", &C::sIPFIX_IP},
    {"IPFIX_MASK", &C::sIPFIX_MASK},
    {"IPFIX_GATEWAY", &C::sIPFIX_GATEWAY},
    {"IPFIX_DNS1", &C::sIPFIX_DNS1},
    {"IPFIX_DNS2", &C::sIPFIX_DNS2},
    {"SAT_POS_PORTA", &C::sSAT_POS_PORTA},
    {"SAT_QRCODE", &C::sSAT_QRCODE},
    {"SAT_IMPUMALINHA", &C::sSAT_IMPUMALINHA},
    {"SAT_IMP_PREVIEW", &C::sSAT_IMP_PREVIEW},
    {"SAT_IMP_NOME", &C::sSAT_IMP_NOME},
    {"COD_ATV_SAT", &C::sCOD_ATV_SAT},
    {"COD_UF_SAT", &C::sCOD_UF_SAT},
    {"SAT_EXT_RESUMIDO", &C::sSAT_EXT_RESUMIDO},
    {"SAT_FORMAT_XML", &C::sSAT_FORMAT_XML},
    {"GERENCIAL_NFCE", &C::sGerencal_NFCe},
    {"ABRE_POSTO_AUTO", &C::sPostoAutomatico},
    {"GRADE_PRODUTOS", &C::sGradeProdutos},
    {"CLONAR_PRODUTO", &C::sClonarProdutos},
    {"NFE_PATH_LOGOMARCA", &C::sLogoMarca},
    {"NFE_PATH_ARQUIVO", &C::sPathArq},
    {"NFE_PATH_CERTF", &C::sCertificado},
    {"NFE_SENHA_CERTF", &C::sSenha},
    {"NFE_SERIE_CERTF", &C::sSerial},
    {"NFE_WS_UF", &C::sUFWS},
    {"NFE_WS_UF_AUX", &C::sUFWSAux},
    {"NFE_WS_HOST", &C::sHost},
    {"NFE_WS_PORTA", &C::sPorta},
    {"NFE_WS_USUARIO", &C::sUsuario},
    {"NFE_WS_SENHA", &C::sSenhaWS},
    {"NFE_WS_VISUALIZAR", &C::sWSVisualizar},
    {"NFE_EMAIL_HOST", &C::sSMPTHost},
    {"NFE_EMAIL_PORTA", &C::sSMTPPort},
    {"NFE_EMAIL_USUARIO", &C::sSMTPUsu},
    {"NFE_EMAIL_SENHA", &C::sSMTPPass},
    {"NFE_TOKEN", &C::sToken},
    {"NFE_IDTOKEN", &C::sIDToken},
    {"NFE_USAR_AUX_NFCE", &C::sUsarWSAux},
    {"NFE_DANFE_PREVIEW", &C::sVisualizaDanfe},
    {"PREVIEW_NFE", &C::sPreviewNFe},
    {"EXIBIR_MSG_WS", &C::sExibeMsgWS},
    {"NFSE_SENHA", &C::sNFSeSenha},
    {"NFSE_FRASE", &C::sNFSeFrase},
    {"SC_PATH_BANCO", &C::sSC_PATH_BANCO},
    {"SC_USUARIO", &C::sSC_USUARIO},
    {"SC_SENHA", &C::sSC_SENHA},
    {"SC_SERVIDOR", &C::sSC_SERVIDOR},
    {"SC_PATH_RELATORIOS", &C::sSC_PATH_RELATORIOS},
    {"SC_PORTA", &C::sSC_PORTA},
    {"SC_VERSAO_SERVIDOR", &C::sSC_VERSAO_SERVIDOR},
    {"SC_PATH_PROGRAMA", &C::sSC_PATH_PROGRAMA},
};

// Each value is read with AsInteger and cast to the members' 32-bit type.
constexpr Coluna<std::int32_t> kInteiros[] = {
    {"TIPO_EMPRESA", &C::TIPO_EMPRESA},
    {"GRUPO_PADRAO", &C::GRUPO_PADRAO},
    {"TIPO_COMISSAO", &C::TIPO_COMISSAO},
    {"DIAS_AGENDA", &C::DIAS_AGENDA},
    {"MODELO_PEDIDO", &C::MODELO_PEDIDO},
    {"SAT_MODELO", &C::sSAT_MODELO},
    {"AMBIENTE_SAT", &C::sAMBIENTE_SAT},
    {"SAT_PAG_CODIGO", &C::sSAT_PAG_CODIGO},
    {"SAT_TIPO_REDE", &C::sSAT_TIPO_REDE},
    {"SAT_PROTOCOLO_REDE", &C::sSAT_PROTOCOLO_REDE},
    {"SAT_WIFI_SEG", &C::sSAT_WIFI_SEG},
    {"SAT_REDE_PROXY", &C::sSAT_REDE_PROXY},
    {"SAT_REDE_PORTA", &C::sSAT_REDE_PORTA},
    {"SAT_IMPRESSORA", &C::sSAT_IMPRESSORA},
    {"SAT_POS_MODELO", &C::sSAT_POS_MODELO},
    {"SAT_POS_PAGCODIGO", &C::sSAT_POS_PAGCODIGO},
    {"SAT_POS_COLUNAS", &C::sSAT_POS_COLUNAS},
    {"SAT_POS_LINHAS", &C::sSAT_POS_LINHAS},
    {"SAT_POS_ESPACO", &C::sSAT_POS_ESPACO},
    {"SAT_IMP_LARGURA", &C::sSAT_IMP_LARGURA},
    {"SAT_IMP_TOPO", &C::sSAT_IMP_TOPO},
    {"SAT_IMP_FUNDO", &C::sSAT_IMP_FUNDO},
    {"SAT_IMP_ESQUERDA", &C::sSAT_IMP_ESQUERDA},
    {"SAT_IMP_DIREITA", &C::sSAT_IMP_DIREITA},
    {"ID_CLASS_COMPRA", &C::sIDClassCompra},
    {"ID_FP_COMPRA", &C::sIDFPCompra},
    {"NFE_FORMA_EMISS", &C::sFormas},
    {"NFE_VERSAODF", &C::sVersaoDF},
    {"NFE_WS_AMBIENTE", &C::sAmbiente},
};

constexpr Coluna<double> kReais[] = {
    {"INDICE_TIJOLO", &C::INDICE_TIJOLO}, {"INDICE_ISOPOR", &C::INDICE_ISOPOR},
    {"INDICE_OUTROS", &C::INDICE_OUTROS}, {"DESC_MAXIMO", &C::sDescMaximo},
    {"ALIQ_ISS", &C::sAliqISS},
};

// Monday to Sunday; only "F" switches the full commission off.
constexpr Coluna<bool> kComissoes[] = {
    {"COMISSAO_INTEGRAL_SEG", &C::COMISSAO_INTEGRAL_SEG},
    {"COMISSAO_INTEGRAL_TER", &C::COMISSAO_INTEGRAL_TER},
    {"COMISSAO_INTEGRAL_QUA", &C::COMISSAO_INTEGRAL_QUA},
    {"COMISSAO_INTEGRAL_QUI", &C::COMISSAO_INTEGRAL_QUI},
    {"COMISSAO_INTEGRAL_SEX", &C::COMISSAO_INTEGRAL_SEX},
    {"COMISSAO_INTEGRAL_SAB", &C::COMISSAO_INTEGRAL_SAB},
    {"COMISSAO_INTEGRAL_DOM", &C::COMISSAO_INTEGRAL_DOM},
};

}  // namespace

void CarregaDadosEmpresa(records::TDmZarvell& zarvell, records::TDmProdutos& produtos, TConfigEmpresa& config,
                         TDmFiscal& fiscal) {
    // Every column below comes from whichever row of CdsConfig is current; nothing here moves the
    // cursor.
    const db::TClientDataSet& cds = zarvell.CdsConfig;
    for (const auto& c : kTextos) config.*c.membro = cds.FieldByName(c.nome).AsString();
    for (const auto& c : kInteiros)
        config.*c.membro = static_cast<std::int32_t>(cds.FieldByName(c.nome).AsInteger());
    for (const auto& c : kReais) config.*c.membro = cds.FieldByName(c.nome).AsFloat();
    // The company name is the one config member taken from CdsEmpresa rather than CdsConfig.
    config.RAZAO_SOCIAL = zarvell.CdsEmpresa.FieldByName("RAZAO_SOCIAL").AsString();
    // Only "T" sets this flag, so "S", "" or any other text leaves it false, the opposite default
    // of the commission flags below.
    config.sSalvaArq = cds.FieldByName("NFE_SALVAR_ARQ").AsString() == "T";

    // These rule settings go to the data modules whose record rules read them rather than into
    // config; all except the two product values stay as text.
    zarvell.NUMPED_SEQ = cds.FieldByName("NUMPED_SEQ").AsString();
    zarvell.ESTOQUE_NEGATICO = cds.FieldByName("ESTOQUE_NEGATICO").AsString();
    zarvell.PERMITIRVALORNEGATIVO = cds.FieldByName("PERMITIRVALORNEGATIVO").AsString();
    zarvell.ATUALIZAR_PRECO = cds.FieldByName("ATUALIZAR_PRECO").AsString();
    produtos.MARGEM_LUCRO = cds.FieldByName("MARGEM_LUCRO").AsFloat();
    produtos.TIPO_CALC_PERC = static_cast<int>(cds.FieldByName("TIPO_CALC_PERC").AsInteger());

    // For example "T", "S" and an empty field all give true; only "F" gives false.
    for (const auto& c : kComissoes) config.*c.membro = cds.FieldByName(c.nome).AsString() != "F";

    // Must come before the signature read below, which takes the current row of CdsDadosTecnicos
    // that this call reloads.
    zarvell.Dados_DadosTecnicos();

    // Reads sCOD_ATV_SAT after the text table has filled it; the fiscal module's handlers pass
    // these two values to the SAT component when it asks for them.
    fiscal.sCodAtivacao = config.sCOD_ATV_SAT;
    fiscal.sSwHAssinatura = zarvell.CdsDadosTecnicos.FieldByName("SWH_ASSINATURA").AsString();
}

}  // namespace issuing
