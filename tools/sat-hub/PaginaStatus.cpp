/*
 * Builds the status page as one HTML string. It holds a line with the time and queue, then the
 * device's state parsed from the cached ConsultarStatusOperacional line, then one row per terminal
 * from the statistics. Every text that came from the device, the clock or a caller passes through
 * EscapaHtml before it enters the page. Field names and counters are written as they are.
 */
#include "tools/sat-hub/PaginaStatus.h"

#include <array>
#include <vector>

#include "sat/device/FiscalSATResposta.h"

namespace sathub {

namespace {

// ConsultarStatusOperacional's fields from 5 on, as the device gives them.
constexpr std::array<const char*, 23> kCamposStatus{
    "NSERIE",    "TIPO_LAN",  "LAN_IP",       "LAN_MAC",         "LAN_MASK",       "LAN_GW",
    "LAN_DNS_1", "LAN_DNS_2", "STATUS_LAN",   "NIVEL_BATERIA",   "MT_TOTAL",       "MT_USADA",
    "DH_ATUAL",  "VER_SB",    "VER_LAYOUT",   "ULTIMO_CF_E_SAT", "LISTA_INICIAL",  "LISTA_FINAL",
    "DH_CFE",    "DH_ULTIMA", "CERT_EMISSAO", "CERT_VENCIMENTO", "ESTADO_OPERACAO"};

// Pads to at least three digits: 7 gives "007", 42 gives "042", and 1234 stays "1234".
std::string Caixa3(int caixa) {
    std::string s = std::to_string(caixa);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

}  // namespace

// Replaces the characters that could open a tag, start an entity or close a double-quoted
// attribute. Every other byte is copied as is, so UTF-8 text passes through intact.
std::string EscapaHtml(const std::string& texto) {
    std::string s;
    for (const char c : texto) {
        switch (c) {
            case '<':
                s += "&lt;";
                break;
            case '>':
                s += "&gt;";
                break;
            case '&':
                s += "&amp;";
                break;
            case '"':
                s += "&quot;";
                break;
            default:
                s += c;
        }
    }
    return s;
}

std::string PaginaStatus(const DadosStatus& d) {
    std::string h =
        "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
        "<title>sat-hub</title><style>"
        "body{font-family:sans-serif;margin:2em;color:#222}"
        "table{border-collapse:collapse;margin-bottom:1.5em}"
        "td,th{border:1px solid #bbb;padding:.3em .8em;text-align:left}"
        "th{background:#eee}.ok{color:#060}.erro{color:#a00}"
        "</style></head><body>\n<h1>SAT compartilhado</h1>\n";
    h += "<p>Atualizado em " + EscapaHtml(d.agora) + " (UTC). Fila: " + std::to_string(d.fila) + " de " +
         std::to_string(d.filaMaxima) + " chamadas esperando.</p>\n";

    h += "<h2>Estado do SAT</h2>\n";
    sat::TFiscalSATResposta r;
    r.CarregarRetorno(d.respostaStatus);
    // An empty line comes first: it means the device was not asked, and the warning explains why.
    // Whatever CarregarRetorno made of the empty line is not shown.
    if (d.respostaStatus.empty()) {
        h += "<p class=\"erro\">" + EscapaHtml(d.avisoStatus) + "</p>\n";
    } else if (r.codigoDeRetorno != 10000) {
        h += "<p class=\"erro\">O SAT respondeu " + std::to_string(r.codigoDeRetorno) + ": " +
             EscapaHtml(r.mensagemRetorno) + "</p>\n";
    } else {
        h += "<p class=\"ok\">" + EscapaHtml(r.mensagemRetorno) + " (consultado em " +
             EscapaHtml(d.quandoStatus) + ")</p>\n<table>\n";
        const std::size_t n = r.RetornoLst.size();
        // Devices that omit LISTA_FINAL answer one field fewer; the rest shift.
        std::size_t campo = 5;
        // Stops when either the names or the fields run out, so a shorter answer shows fewer rows
        // rather than reading past the end.
        for (std::size_t i = 0; i < kCamposStatus.size() && campo < n; ++i) {
            if (n < 28 && std::string(kCamposStatus[i]) == "LISTA_FINAL") continue;
            h += "<tr><th>" + std::string(kCamposStatus[i]) + "</th><td>" +
                 EscapaHtml(r.RetornoLst[campo++]) + "</td></tr>\n";
        }
        h += "</table>\n";
    }

    h += "<h2>Caixas</h2>\n";
    if (d.caixas.empty()) {
        h += "<p>Nenhuma chamada desde o início.</p>\n";
    } else {
        h += "<table>\n<tr><th>Caixa</th><th>Chamadas</th><th>Erros</th><th>Última função</th>"
             "<th>Último código</th></tr>\n";
        // The map is ordered by terminal number, so rows come out ascending.
        for (const auto& [caixa, c] : d.caixas)
            h += "<tr><td>" + Caixa3(caixa) + "</td><td>" + std::to_string(c.chamadas) + "</td><td>" +
                 std::to_string(c.erros) + "</td><td>" + EscapaHtml(c.ultimaFuncao) + "</td><td>" +
                 EscapaHtml(c.ultimoCodigo) + "</td></tr>\n";
        h += "</table>\n";
    }
    h += "</body></html>\n";
    return h;
}

}  // namespace sathub
