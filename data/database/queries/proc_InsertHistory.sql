insert into tHistory (strArticleName, strDirectory, strDatetime, strStatus) values (?, ?, ?, ?)
