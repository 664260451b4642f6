/*
 * Loads the terminal settings into TFuncoesPAF's public members. LeArquivoINI reads
 * ArqVerifica.ini from the folder chosen at construction, taking the keys, then the nozzle table,
 * then the decimal formats, in that order; when the file does not exist it takes the printer
 * settings from the database and sets fixed defaults instead. Every database access goes through a
 * FuncoesPAFBanco callback, checked by Required at the moment it is used.
 */
#include "data/settings/FuncoesPAF.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "data/settings/IniFile.h"
#include "data/util/Library.h"
#include "platform/core/ExecutablePath.h"
#include "platform/core/Text.h"

namespace settings {
namespace {

constexpr const char* kArquivo = "ArqVerifica.ini";
constexpr int kMaxZerosFormatoDec = 20;

// The scrambled entries pass through CodificaTexto with the file's key before they are used.
std::string Unscramble(const std::string& text) {
    return util::CodificaTexto(text, kChaveArqVerifica);
}

// The digits of a nozzle entry as a number; false when there are none or too many.
bool DigitsToInt(const std::string& digits, std::int32_t& value) {
    // Accepts only when every character is consumed and the number fits int32: "12" gives 12,
    // while "99999999999" overflows and returns false.
    if (digits.empty()) return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
}

template <typename Function>
const Function& Required(const Function& function, const char* what) {
    // An empty std::function means that callback was not supplied; calling it would raise
    // bad_function_call, so an error naming the task is raised instead.
    if (!function) {
        throw std::runtime_error(
            std::string("configurações do terminal: sem acesso ao banco de dados para ") + what);
    }
    // Returns the callable itself, so a caller can invoke it at once or keep it for a loop.
    return function;
}

}  // namespace

TFuncoesPAF::TFuncoesPAF(FuncoesPAFBanco banco, std::filesystem::path executableDirectory)
    : banco_(std::move(banco)),
      executableDirectory_(executableDirectory.empty() ? platform::ExecutableDirectory()
                                                       : std::move(executableDirectory)) {}

void TFuncoesPAF::LeArquivoINI() {
    const std::filesystem::path path = executableDirectory_ / kArquivo;
    // With the error_code overload a failed check does not throw: any failure counts as a missing
    // file and takes the fallback.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        LeFallback();
        return;
    }
    const IniFile ini(path);
    // DerivaFormatos must come after LeChaves, because it reads gDecimais set there.
    LeChaves(ini);
    LeBicos(ini);
    DerivaFormatos();
}

void TFuncoesPAF::LeFallback() {
    // With no row in CONFIG_PDV the printer members keep their earlier values.
    const std::optional<ConfigPdv> row = Required(banco_.primeiraConfigPdv, "ler CONFIG_PDV")();
    if (row) {
        gPortaECF = row->porta;
        gModeloECF = row->modelo;
        gBaudRateECF = row->baudRate;
        gDataBitsECF = row->dataBits;
        gParityECF = row->parity;
        gStopBitsECF = row->stopBits;
        gHandShakingECF = row->handShaking;
        gHardFlowECF = row->hardFlow;
        gSoftFlowECF = row->softFlow;
    }
    // The fallback clears the serial, sets the GT value to "0" and turns on all three operating
    // modes.
    gSerial.clear();
    gGT = "0";
    gDAVPV = true;
    gPosto = true;
    gRestaurante = true;
}

void TFuncoesPAF::LeChaves(const IniFile& ini) {
    // The serial is trimmed after it is unscrambled; the GT value is trimmed before.
    gSerial = platform::Trim(Unscramble(ini.ReadString("PAFECF", "Serial", "")));
    gGT = Unscramble(std::string(platform::Trim(ini.ReadString("PAFECF", "GTECF", ""))));
    gModeloECF = ini.ReadInteger("PAFECF", "Modelo", 0);
    gPortaECF = ini.ReadString("PAFECF", "Porta", "");
    // The last argument of each Read call is its default; for example a file without BaudRate
    // gives 9600.
    gBaudRateECF = ini.ReadInteger("PAFECF", "BaudRate", 9600);
    gDataBitsECF = ini.ReadInteger("PAFECF", "DataBitsECF", 8);
    gParityECF = ini.ReadInteger("PAFECF", "ParityECF", 0);
    gStopBitsECF = ini.ReadInteger("PAFECF", "StopBitsECF", 0);
    gHandShakingECF = ini.ReadInteger("PAFECF", "HandShakingECF", 2);
    gHardFlowECF = ini.ReadBool("PAFECF", "HardFlowECF", true);
    gSoftFlowECF = ini.ReadBool("PAFECF", "SoftFlowECF", false);
    gCaixa = ini.ReadString("PAFECF", "CAIXA", "");
    gPathArqMenu = ini.ReadString("PAFECF", "PATHMENUFISCAL", "");

    gModeloBal = ini.ReadInteger("BALANCA", "MODELO", 0);
    gHandShake = ini.ReadInteger("BALANCA", "HANDSHAKE", 0);
    gParity = ini.ReadInteger("BALANCA", "PARITY", 0);
    gStopBits = ini.ReadInteger("BALANCA", "STOPBITS", 0);
    // The key DATABITIS is read as spelled; changing the string would stop reading files that
    // already hold it.
    gDataBits = ini.ReadInteger("BALANCA", "DATABITIS", 0);
    gBaudRate = ini.ReadInteger("BALANCA", "BAUDRATE", 0);
    gPortaBal = ini.ReadString("BALANCA", "PORTASERIAL", "");
    gDigito = ini.ReadString("BALANCA", "DIGITOVERIFICADOR", "");
    gBalAtiva = ini.ReadBool("BALANCA", "ATIVA", false);
    gNumDigito = ini.ReadInteger("BALANCA", "NUMDIGITOSCODIGO", 5);

    // Payment form codes are kept as the file's text, empty when absent.
    gDINHEIRO = ini.ReadString("FORMAPAGTO", "DINHEIRO", "");
    gCARTAO = ini.ReadString("FORMAPAGTO", "CARTAO", "");
    gCHEQUE = ini.ReadString("FORMAPAGTO", "CHEQUE", "");
    gNP = ini.ReadString("FORMAPAGTO", "NP", "");
    gCARNE = ini.ReadString("FORMAPAGTO", "CARNE", "");
    gBOLETO = ini.ReadString("FORMAPAGTO", "BOLETO", "");
    gOUTROS = ini.ReadString("FORMAPAGTO", "OUTROS", "");
    gCONVENIO = ini.ReadString("FORMAPAGTO", "CONVENIO", "");

    gTEF = ini.ReadBool("TEF", "TEF", false);
    // Without the key, the TEF folder defaults to a fixed Windows path.
    gPathTEF = ini.ReadString("TEF", "PathTEFDial", "C:\\Tef_Dial\\");
    gCartoes = ini.ReadInteger("TEF", "NumCartoes", 0);
    sContaCER = ini.ReadInteger("TEF", "CER", 0);
    sTEFViaUnica = ini.ReadBool("TEF", "VIAS", true);
    sTipoTef = ini.ReadInteger("TEF", "TIPOTEF", 0);
    gVerEstadoECF = ini.ReadBool("TEF", "VERESTADOECF", true);

    gChavePub = ini.ReadString("RSA", "CHAVEPUB", "");
    gChavePriv = ini.ReadString("RSA", "CHAVEPRIV", "");

    // Unlike the fallback, a file without these keys turns the three modes off.
    gDAVPV = ini.ReadBool("GERAL", "DAVPV", false);
    gPosto = ini.ReadBool("GERAL", "POSTO", false);
    gRestaurante = ini.ReadBool("GERAL", "RESTAURANTE", false);
    // Any integer is accepted here; DerivaFormatos clamps it.
    gDecimais = ini.ReadInteger("GERAL", "DECIMAIS", 2);
    gCodNacional = ini.ReadString("GERAL", "CNIEE", "0");
    gValorSangria = ini.ReadFloat("GERAL", "VALOR_SANGRIA", 0);
    gIndiceGerencial = ini.ReadInteger("GERAL", "INDICE_GERENCIAL", 0);
    gIndiceIdentifica = ini.ReadInteger("GERAL", "INDICE_IDENTIFICACAO", 0);
    gIndiceParametro = ini.ReadInteger("GERAL", "INDICE_PARAMETRO", 0);
    gIndiceAbastec = ini.ReadInteger("GERAL", "INDICE_ABASTEC", 0);
    gIndiceEncerrante = ini.ReadInteger("GERAL", "INDICE_ENCERRANTE", 0);
    gIndiceNFCe = ini.ReadInteger("GERAL", "INDICE_NFCE", 0);
    gIndiceMesaAbr = ini.ReadInteger("GERAL", "INDICE_MESA_ABR", 0);
    gIndiceConfMesa = ini.ReadInteger("GERAL", "INDICE_CONF_MESA", 0);
    gIndiceTransfMesa = ini.ReadInteger("GERAL", "INDICE_TRANSF_MESA", 0);
    gIndiceAfericao = ini.ReadInteger("GERAL", "INDICE_AFERICAO", 0);
    gIndiceEstFisico = ini.ReadInteger("GERAL", "INDICE_ESTFISICO", 0);
    gIndicePerdaCom = ini.ReadInteger("GERAL", "INDICE_PERCACOM", 0);
    gIndiceRetCom = ini.ReadInteger("GERAL", "INDICE_RETCOM", 0);
    gIndiceSemCom = ini.ReadInteger("GERAL", "INDICE_SEMCOM", 0);
    gIndicePerdaEst = ini.ReadInteger("GERAL", "INDICE_PERDAEST", 0);
    gIndiceDescontinua = ini.ReadInteger("GERAL", "INDICE_DESCONTINUA", 0);
    gGerFechaCaixa = ini.ReadBool("GERAL", "GER_FECHAR_CAIXA", false);
    gLXFechaCaixa = ini.ReadBool("GERAL", "LX_FECHAR_CAIXA", false);
    gAbastCupom = ini.ReadInteger("GERAL", "ABAST_CUPOM", 2);
    gVLEnvio = ini.ReadString("GERAL", "VIDALINK_ENVIO", "");
    gVLResposta = ini.ReadString("GERAL", "VIDALINK_RESPOSTA", "");
    // TRADUCAO_CST is the only key taken from [SAT]; the keys around it are all in [GERAL].
    gTraducaoCST = ini.ReadString("SAT", "TRADUCAO_CST", "");
    gUFAlternada = ini.ReadString("GERAL", "UF_ALTERNADA", "");
    gArqTXTDav = ini.ReadBool("GERAL", "ARQ_TXT_DAV", false);
    gTXTAutomatico = ini.ReadBool("GERAL", "TXT_AUTOMATICO", false);
}

void TFuncoesPAF::LeBicos(const IniFile& ini) {
    // The table is emptied first, so each read replaces its rows instead of appending; the entry
    // count comes from the database, not from the file.
    Required(banco_.esvaziaBicos, "esvaziar a tabela de bicos")();
    const int count = Required(banco_.contaBicos, "contar os bicos")();
    // The add callback is checked once and reused for every entry.
    const auto& adiciona = Required(banco_.adicionaBico, "preencher a tabela de bicos");
    // Entries are numbered from 1: a count of 3 reads TANQUE_1, BOMBA_1 and BICO_1 through
    // TANQUE_3, BOMBA_3 and BICO_3.
    for (int n = 1; n <= count; ++n) {
        const std::string suffix = std::to_string(n);
        const std::string tanque = Unscramble(ini.ReadString("POSTO", "TANQUE_" + suffix, ""));
        const std::string bomba = Unscramble(ini.ReadString("POSTO", "BOMBA_" + suffix, ""));
        const std::string bico = Unscramble(ini.ReadString("POSTO", "BICO_" + suffix, ""));
        Bico row;
        // An entry without digits, or with more than a number holds, names no tank or pump.
        if (!DigitsToInt(platform::DigitsOnly(tanque), row.tanque)) continue;
        if (!DigitsToInt(platform::DigitsOnly(bomba), row.bomba)) continue;
        // The nozzle text is stored as unscrambled, without the digit filtering applied to tank
        // and pump.
        row.bico = bico;
        adiciona(row);
    }
}

void TFuncoesPAF::DerivaFormatos() {
    // A double carries no more than 17 significant digits; a larger count from a
    // damaged file must not allocate without bound.
    const int zeros = gDecimais < 0 ? 0 : gDecimais > kMaxZerosFormatoDec ? kMaxZerosFormatoDec : gDecimais;
    // The clamped count gives the zeros after the point: gDecimais 3 gives "0.000", -1 gives "0."
    // and 25 gives twenty zeros.
    gFormatoDec = "0." + std::string(static_cast<std::size_t>(zeros), '0');
    // The switch uses the unclamped value, so only 2 to 5 replace the mask.
    switch (gDecimais) {
        case 2:
            gMascaraDec = "###,###,###,##0.00";
            break;
        case 3:
            gMascaraDec = "###,###,###,###0.000";
            break;
        case 4:
            gMascaraDec = "###,###,###,####0.0000";
            break;
        case 5:
            gMascaraDec = "###,###,###,#####0.00000";
            break;
        default:
            break;  // the mask stays as it was: values show in the general format
    }
}

}  // namespace settings
