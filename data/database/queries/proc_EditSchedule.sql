update tSchedule set intArtId = ?, strDirId = ?, dtStartDate = ?, dtTime = ?, bitArtDone = ?
where intId = ?
