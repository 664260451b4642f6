// Draws the monitor window into a PNG file as a shop sees it: after the
// start-up sequence and CYCLES processing cycles (default 1) on the program
// folder given (its config.ini, ArqVerifica.ini and txt folder), run at once
// instead of a minute apart. For the documentation (scripts/screenshot.sh).
//
//   monitor-window-shot PROGRAM_FOLDER OUT.png [CYCLES]
//
// A box that opens meanwhile is written to standard error and closed, and the
// run ends with status 2 after the picture is taken.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "monitor/gui/MonitorComJanela.h"
#include "monitor/window/FrmMonitorSAT.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "uso: monitor-window-shot PASTA_DO_PROGRAMA SAIDA.png [CICLOS]\n";
        return 64;
    }
    const int ciclos = argc == 4 ? std::atoi(argv[3]) : 1;
    const std::filesystem::path pasta = std::filesystem::absolute(argv[1]);
    const QString saida = QString::fromLocal8Bit(argv[2]);

    monitor::MonitorComJanela programa(argc, argv, pasta);
    bool houveCaixa = false;
    QTimer fechaCaixas;
    QObject::connect(&fechaCaixas, &QTimer::timeout, &fechaCaixas, [&houveCaixa] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (caixa == nullptr) return;
        std::cerr << "caixa: " << caixa->text().toStdString() << "\n";
        houveCaixa = true;
        caixa->reject();
    });
    fechaCaixas.start(100);

    if (!programa.Cria()) return 1;
    auto& janela = programa.Janela();
    janela.MostraCentralizada();
    for (int ciclo = 0; ciclo < ciclos; ++ciclo) janela.Timer1Timer();
    QApplication::processEvents();
    if (!janela.grab().save(saida, "PNG")) {
        std::cerr << "não foi possível gravar " << argv[2] << "\n";
        return 1;
    }
    return houveCaixa ? 2 : 0;
}
