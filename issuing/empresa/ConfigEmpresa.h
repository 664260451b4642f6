#pragma once
// The current company's settings, copied from its CONFIG row by
// CarregaDadosEmpresa each time the monitor window is shown. Each member is
// named after the setting it holds; texts are kept as stored (flags stay "S"
// or "N" and are read by the operation that uses them). Plain values.
//
// The settings that record rules read live on the data module of those rules
// (records::TDmZarvell: NUMPED_SEQ, ESTOQUE_NEGATICO, PERMITIRVALORNEGATIVO,
// ATUALIZAR_PRECO; records::TDmProdutos: MARGEM_LUCRO, TIPO_CALC_PERC);
// CarregaDadosEmpresa fills them there.

#include <cstdint>
#include <string>

namespace issuing {

struct TConfigEmpresa {
    // --- values named after their columns, for the whole program ---
    std::int32_t TIPO_EMPRESA = 0;
    double INDICE_TIJOLO = 0;
    double INDICE_ISOPOR = 0;
    double INDICE_OUTROS = 0;
    std::int32_t GRUPO_PADRAO = 0;
    std::int32_t TIPO_COMISSAO = 0;
    std::string PED_EDITAR_CLI;
    std::string RAZAO_SOCIAL;  // from EMPRESA
    std::string CONF_LANC_CAIXA;
    std::string CONTROLAR_ESTCOMP;
    std::int32_t DIAS_AGENDA = 0;
    std::int32_t MODELO_PEDIDO = 0;
    std::string COD_RECEITA;
    std::string VERIFICA_GTIN;
    std::string GERAR_GTIN;
    // false only for "F"
    bool COMISSAO_INTEGRAL_SEG = true;
    bool COMISSAO_INTEGRAL_TER = true;
    bool COMISSAO_INTEGRAL_QUA = true;
    bool COMISSAO_INTEGRAL_QUI = true;
    bool COMISSAO_INTEGRAL_SEX = true;
    bool COMISSAO_INTEGRAL_SAB = true;
    bool COMISSAO_INTEGRAL_DOM = true;

    // --- SAT component and receipt ---
    std::int32_t sSAT_MODELO = 0;
    std::string sPATH_ARQ_LOG_SAT;
    std::string sNOME_DLL_SAT;
    std::int32_t sAMBIENTE_SAT = 0;
    std::int32_t sSAT_PAG_CODIGO = 0;
    std::string sSAT_UTF8;
    std::string sSAT_VERSAO;
    std::string sSALVAR_CFES;
    std::string sSALVAR_CEF_CANC;
    std::string sSALVAR_ENVIO_SAT;
    std::string sSAT_SEPARAR_CNPJ;
    std::string sSAT_SEPARAR_MES;
    std::int32_t sSAT_TIPO_REDE = 0;
    std::int32_t sSAT_PROTOCOLO_REDE = 0;
    std::string sSAT_WIFI_SSID;
    std::int32_t sSAT_WIFI_SEG = 0;
    std::string sSAT_WIFI_SENHA;
    std::string sSAT_PPPoE_USER;
    std::string sSAT_PPPoE_LOGIN;
    std::int32_t sSAT_REDE_PROXY = 0;
    std::string sSAT_REDE_IP;
    std::int32_t sSAT_REDE_PORTA = 0;
    std::string sSAT_REDE_USER;
    std::string sSAT_REDE_LOGIN;
    std::string sIPFIX_IP;
    std::string sIPFIX_MASK;
    std::string sIPFIX_GATEWAY;
    std::string sIPFIX_DNS1;
    std::string sIPFIX_DNS2;
    std::int32_t sSAT_IMPRESSORA = 0;
    std::int32_t sSAT_POS_MODELO = 0;
    std::int32_t sSAT_POS_PAGCODIGO = 0;
    std::string sSAT_POS_PORTA;
    std::int32_t sSAT_POS_COLUNAS = 0;
    std::int32_t sSAT_POS_LINHAS = 0;
    std::int32_t sSAT_POS_ESPACO = 0;
    std::string sSAT_QRCODE;
    std::string sSAT_IMPUMALINHA;
    std::int32_t sSAT_IMP_LARGURA = 0;
    std::int32_t sSAT_IMP_TOPO = 0;
    std::int32_t sSAT_IMP_FUNDO = 0;
    std::int32_t sSAT_IMP_ESQUERDA = 0;
    std::int32_t sSAT_IMP_DIREITA = 0;
    std::string sSAT_IMP_PREVIEW;
    std::string sSAT_IMP_NOME;
    std::string sCOD_ATV_SAT;  // activation code, handed to TDmFiscal
    std::string sCOD_UF_SAT;
    std::string sSAT_EXT_RESUMIDO;
    std::string sSAT_FORMAT_XML;  // "S": indented CF-e XML

    // --- sale and back-office settings ---
    double sDescMaximo = 0;
    double sAliqISS = 0;
    std::int32_t sIDClassCompra = 0;
    std::int32_t sIDFPCompra = 0;
    std::string sGerencal_NFCe;
    std::string sPostoAutomatico;
    std::string sGradeProdutos;
    std::string sClonarProdutos;

    // --- electronic invoices, service invoices and e-mail (kept, not used here) ---
    std::int32_t sFormas = 0;
    std::int32_t sVersaoDF = 0;
    std::string sLogoMarca;
    bool sSalvaArq = false;  // true only for "T"
    std::string sPathArq;
    std::string sCertificado;
    std::string sSenha;
    std::string sSerial;
    std::string sUFWS;
    std::string sUFWSAux;
    std::int32_t sAmbiente = 0;
    std::string sHost;
    std::string sPorta;
    std::string sUsuario;
    std::string sSenhaWS;
    std::string sWSVisualizar;
    std::string sSMPTHost;
    std::string sSMTPPort;
    std::string sSMTPUsu;
    std::string sSMTPPass;
    std::string sToken;
    std::string sIDToken;
    std::string sUsarWSAux;
    std::string sVisualizaDanfe;
    std::string sPreviewNFe;
    std::string sExibeMsgWS;
    std::string sNFSeSenha;
    std::string sNFSeFrase;

    // --- the suite's auxiliary program's connection (kept, not used here) ---
    std::string sSC_PATH_BANCO;
    std::string sSC_USUARIO;
    std::string sSC_SENHA;
    std::string sSC_SERVIDOR;
    std::string sSC_PATH_RELATORIOS;
    std::string sSC_PORTA;
    std::string sSC_VERSAO_SERVIDOR;
    std::string sSC_PATH_PROGRAMA;
};

}  // namespace issuing
