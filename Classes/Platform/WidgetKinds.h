#pragma once
// Makes the layout reader create the system's widgets for plain layout elements, so that layers,
// buttons, scroll views, labels, sprites and edit boxes from layout files behave like those made
// in code.
void installWidgetKindFactories();
