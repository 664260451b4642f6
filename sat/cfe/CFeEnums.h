#pragma once

// The coded values of the CF-e-SAT layout (ER SAT), named after their codes.
// Each has int underneath, so a stray number cast in is a value ToCode can
// report rather than undefined behaviour.
// The code each value writes, and the codes a reader accepts, are in the code
// lists of CFeCodeLists.h; convert with ToCode / FromCode (CFeCodes.h).

namespace cfe {

// ide/tpAmb
enum TTipoAmbiente : int { taProducao, taHomologacao };

// emit/cRegTrib
enum TRegTrib : int { RTSimplesNacional, RTRegimeNormal };

// emit/cRegTribISSQN
enum TRegTribISSQN : int {
    RTISSNenhum,
    RTISSMicroempresaMunicipal,
    RTISSEstimativa,
    RTISSSociedadeProfissionais,
    RTISSCooperativa,
    RTISSMEI,
    RTISSMEEPP
};

// emit/indRatISSQN
enum TIndRatISSQN : int { irSim, irNao };

// det/prod/indRegra
enum TIndRegra : int { irArredondamento, irTruncamento };

// det/imposto/ISSQN/indIncFisc
enum TIndIncFisc : int { iiSim, iiNao };

// pgto/MP/cMP
enum TCodigoMP : int {
    mpDinheiro,
    mpCheque,
    mpCartaodeCredito,
    mpCartaodeDebito,
    mpCreditoLoja,
    mpValeAlimentacao,
    mpValeRefeicao,
    mpValePresente,
    mpValeCombustivel,
    mpBoletoBancario,
    mpDepositoBancario,
    mpPagamentoInstantaneo,
    mpTransferenciaBancaria,
    mpProgramaFidelidade,
    mpOutros
};

// det/imposto/ICMS/Orig: origin of the goods.
enum TOrigemMercadoria : int {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70
};

// det/imposto/ICMS/CST (regime normal). The last six share codes with the
// plain ones (or have none) and exist for other document kinds.
enum TCSTIcms : int {
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    cstICMSOutraUF,
    cstICMSSN
};

// det/imposto/ICMS/CSOSN (Simples Nacional).
enum TCSOSNIcms : int {
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};

// det/imposto/PIS/CST
enum TCstPis : int {
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};

// det/imposto/COFINS/CST
enum TCstCofins : int {
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};

}  // namespace cfe
