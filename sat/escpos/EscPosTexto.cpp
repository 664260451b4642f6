/*
 * Gives the plain-text model an all-empty command table and lists every style, alignment, cut,
 * drawer, logo, QR and bar-code tag as unsupported.
 */
#include "sat/escpos/EscPosTexto.h"

namespace sat {

EscPosTexto::EscPosTexto() {
    // Overwrites the table the Epson base constructor already filled, so every Cmd() entry is
    // empty and no style tag emits bytes.
    cmd_ = EscPosComandos{};
}

std::vector<std::string> EscPosTexto::TagsNaoSuportadas() const {
    // Bar-code and QR tags are listed because they produce no symbol here, even though their
    // content still prints as text.
    return {"<e>",
            "</e>",
            "<n>",
            "</n>",
            "<s>",
            "</s>",
            "<c>",
            "</c>",
            "<i>",
            "</i>",
            "</fn>",
            "</fa>",
            "</fb>",
            "<in>",
            "</in>",
            "</ae>",
            "</ce>",
            "</ad>",
            "</corte_parcial>",
            "</corte_total>",
            "</abre_gaveta>",
            "</beep>",
            "</zera>",
            "</logo>",
            "<qrcode>",
            "<ean8>",
            "<ean13>",
            "<std>",
            "<inter>",
            "<code11>",
            "<code39>",
            "<code93>",
            "<code128>",
            "<code128a>",
            "<code128b>",
            "<code128c>",
            "<upca>",
            "<upce>",
            "<codabar>",
            "<msi>"};
}

}  // namespace sat
