#pragma once
// Answers the next modal box from inside its own event loop: the call that
// opens the box posts nothing, so the answer is queued before the call.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void AoAbrirCaixa(std::function<void(QWidget&)> resposta) {
    QTimer::singleShot(0, [resposta = std::move(resposta)] {
        QWidget* caixa = QApplication::activeModalWidget();
        if (caixa == nullptr) {
            ADD_FAILURE() << "no modal box open";
            return;
        }
        resposta(*caixa);
    });
}
