#pragma once
#include "wizard/SupportMail.h"

#include <windows.h>

// Hands the mail to the user's mail program through Simple MAPI, loaded from
// MAPI32.DLL only now, for the user to edit and send. Silent in every case:
// without the library or its MAPISendMail, and whatever the mail program answers.
void SendSupportMail(const TSupportMail& mail, HWND parent);
