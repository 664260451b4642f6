#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace db {
class TClientDataSet;
}

// TFuncoesPAF: the terminal settings of ArqVerifica.ini beside the executable.
// The work data module owns the one instance (its member PAFECF) for the whole
// run; the two dataset references are links to datasets it owns.
namespace settings {

class IniFile;

// The one-byte key of CodificaTexto for the scrambled values of
// ArqVerifica.ini ("Serial", "GTECF" and the nozzle entries). It is below 0x20,
// so scrambled letters, digits and signs stay printable ASCII and survive the
// file's code page and the trimming of the profile functions.
inline constexpr unsigned char kChaveArqVerifica = 0x03;

// First row of CONFIG_PDV, the printer settings of the fallback when the file is missing.
struct ConfigPdv {
    std::string porta;
    std::int32_t modelo = 0;
    std::int32_t baudRate = 0;
    std::int32_t dataBits = 0;
    std::int32_t parity = 0;
    std::int32_t stopBits = 0;
    std::int32_t handShaking = 0;
    bool hardFlow = false;
    bool softFlow = false;
};

// One row of the in-memory nozzle table (TANQUE, BOMBA, BICO).
struct Bico {
    std::int32_t tanque = 0;
    std::int32_t bomba = 0;
    std::string bico;
};

// What reading the settings needs from the shared database and the utility
// unit. Errors of these calls are not caught by LeArquivoINI. An unset
// function that is needed raises std::runtime_error, as a missing connection would.
struct FuncoesPAFBanco {
    std::function<std::optional<ConfigPdv>()> primeiraConfigPdv;  // "select * from config_pdv", first row
    std::function<int()> contaBicos;                              // rows of BICOS_ABASTEC
    std::function<void()> esvaziaBicos;                           // empties the nozzle table
    std::function<void(const Bico&)> adicionaBico;                // appends and posts one row
};

class TFuncoesPAF {
  public:
    // CrieInstancia: every member zero, empty or false. The settings file is
    // looked for in `executableDirectory` (empty: the executable's own folder).
    explicit TFuncoesPAF(FuncoesPAFBanco banco = {}, std::filesystem::path executableDirectory = {});
    // DestruaInstancia.
    ~TFuncoesPAF() = default;
    TFuncoesPAF(const TFuncoesPAF&) = delete;
    TFuncoesPAF& operator=(const TFuncoesPAF&) = delete;

    // Reads ArqVerifica.ini into the members, or the fallback when it is missing.
    void LeArquivoINI();

    const std::filesystem::path& ExecutableDirectory() const { return executableDirectory_; }

    db::TClientDataSet* sCdsControleDoc = nullptr;
    db::TClientDataSet* sCdsDadosTecnico = nullptr;

    std::string gSerial;
    std::string gGT;
    std::string gCaixa;
    std::string gPathArqMenu;
    std::int32_t gModeloECF = 0;
    std::string gPortaECF;
    std::int32_t gBaudRateECF = 0;
    std::int32_t gDataBitsECF = 0;
    std::int32_t gParityECF = 0;
    std::int32_t gStopBitsECF = 0;
    std::int32_t gHandShakingECF = 0;
    bool gHardFlowECF = false;
    bool gSoftFlowECF = false;

    std::int32_t gModeloBal = 0;
    std::int32_t gHandShake = 0;
    std::int32_t gParity = 0;
    std::int32_t gStopBits = 0;
    std::int32_t gDataBits = 0;
    std::int32_t gBaudRate = 0;
    std::int32_t gNumDigito = 0;
    std::string gPortaBal;
    std::string gDigito;
    bool gBalAtiva = false;

    std::string gDINHEIRO;
    std::string gCARTAO;
    std::string gCHEQUE;
    std::string gNP;
    std::string gCARNE;
    std::string gBOLETO;
    std::string gOUTROS;
    std::string gCONVENIO;

    bool gTEF = false;
    bool sTEFViaUnica = false;
    bool gVerEstadoECF = false;
    std::string gPathTEF;
    std::int32_t gCartoes = 0;
    std::int32_t sContaCER = 0;
    std::int32_t sTipoTef = 0;
    std::string gChavePub;
    std::string gChavePriv;

    bool gDAVPV = false;
    bool gPosto = false;
    bool gRestaurante = false;
    bool gGerFechaCaixa = false;
    bool gLXFechaCaixa = false;
    bool gArqTXTDav = false;
    bool gTXTAutomatico = false;
    std::int32_t gDecimais = 0;
    std::int32_t gAbastCupom = 0;
    std::string gCodNacional;
    std::string gVLEnvio;
    std::string gVLResposta;
    std::string gUFAlternada;
    double gValorSangria = 0;

    std::int32_t gIndiceGerencial = 0;
    std::int32_t gIndiceIdentifica = 0;
    std::int32_t gIndiceParametro = 0;
    std::int32_t gIndiceAbastec = 0;
    std::int32_t gIndiceEncerrante = 0;
    std::int32_t gIndiceNFCe = 0;
    std::int32_t gIndiceMesaAbr = 0;
    std::int32_t gIndiceConfMesa = 0;
    std::int32_t gIndiceTransfMesa = 0;
    std::int32_t gIndiceAfericao = 0;
    std::int32_t gIndiceEstFisico = 0;
    std::int32_t gIndicePerdaCom = 0;
    std::int32_t gIndiceRetCom = 0;
    std::int32_t gIndiceSemCom = 0;
    std::int32_t gIndicePerdaEst = 0;
    std::int32_t gIndiceDescontinua = 0;

    std::string gFormatoDec;
    std::string gMascaraDec;

    // Working value of the operations that this program does not run; never filled here.
    std::string gNomeOperador;

    // [SAT] TRADUCAO_CST, read by this monitor alone: the ICMS codes that have
    // no CF-e group under the normal regime and the code each goes out as, as
    // the shop's accountant decides ("10=90, 70=90, 30=40"); empty by default.
    std::string gTraducaoCST;

  private:
    void LeFallback();
    void LeChaves(const IniFile& ini);
    void LeBicos(const IniFile& ini);
    void DerivaFormatos();

    FuncoesPAFBanco banco_;
    std::filesystem::path executableDirectory_;
};

}  // namespace settings
