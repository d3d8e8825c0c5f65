insert into tSchedule (intArtId, strDirId, dtStartDate, dtTime, bitArtDone) values (?, ?, ?, ?, ?)
