#pragma once
int beta();
