#pragma once
int alpha();
