#pragma once
#include "engine/InstallRun.h"

class TFInstall;

// Each step acts only on the service registered to run from the form's target
// folder. A stop step sets the form's flag for its service when it asked the
// service to stop; the start step starts again only a service so flagged.
void ZemmetCheckniAZastavLokalniService(TFInstall& form);
void qServerCheckniAZastavLokalniService(TFInstall& form);
void KelsoCheckniAZastavLokalniService(TFInstall& form);
void ZemmetCheckniASpustLokalniService(TFInstall& form);
void qServerCheckniASpustLokalniService(TFInstall& form);
void KelsoCheckniASpustLokalniService(TFInstall& form);

// The three stop steps, or the three start steps, in the order Zemmet, qServer, Kelso agent.
void StopLocalServices(TFInstall& form);
void StartLocalServices(TFInstall& form);

// What the install run calls around an update.
TServiceSteps LocalServiceSteps();
