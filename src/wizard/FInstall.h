#pragma once
#include "ui/Form.h"

// The installer's main window and owner of the state of one installation.
// Its window class "TFInstall" is how a second installer recognises it.
class TFInstall : public TForm {
public:
    TFInstall();

    // Set when the program was started with arguments: an unattended update run.
    bool UpdateNVPR = false;
};
